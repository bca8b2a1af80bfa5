#pragma once
// The user's list of recognition sequences (cloning vectors, primers): kept in "Primers.pDB",
// expanded into plain variants, found in samples at both ends and cut out of base strings.
// It lives beside the sample classes because a sample runs its detector itself.
#include <memory>
#include <string>
#include <vector>

#include "VantorLog.h"

class TBasicSample;

// One list entry; also the file record: Active (1 byte), Name and Value as short strings
// (length byte + 255 bytes), 513 bytes in all.
struct TVector {
  bool Active = false;
  std::string Name;   // UTF-8; stored as Windows-1252
  std::string Value;  // IUPAC letters
};

constexpr int VectorRecordSize = 513;
constexpr const char* VectorFileName = "Primers.pDB";
constexpr const char* VectorBackupExt = ".backup";
// A degenerate entry standing for more plain sequences than this is not expanded; it is
// searched by its IUPAC letters instead.
constexpr int MaxDegenerateVariants = 4096;

// The entries written to a new vector file, in the order in which they are added.
struct TSampleVector {
  const char* Name;
  const char* Value;
  bool Active;
};
extern const TSampleVector SampleVectors[3];

// Plain bases an upper-case ambiguity letter (M R W S Y K V H D B N X) stands for, in
// expansion order; nullptr for any other character.
const char* DegenerateVariants(char c);

// Expands every upper-case ambiguity letter into one entry per plain base (names follow), walking
// the list as it grows; 'u'/'U' become 't'/'T'. Entries past MaxDegenerateVariants stay whole and
// are reported in Log. Returns, per resulting entry, whether it stayed degenerate.
std::vector<bool> ExpandDegenerate(std::vector<std::string>& Sequences,
                                   std::vector<std::string>& Names, TRamLog* Log = nullptr);

class TVectorDetector {
public:
  TVectorDetector();
  ~TVectorDetector();
  TVectorDetector(const TVectorDetector&) = delete;
  TVectorDetector& operator=(const TVectorDetector&) = delete;

  void Clear();
  void Add(const std::string& Name, const std::string& Value, bool Active);
  void Add(const TVector& Vector);
  int Count() const { return static_cast<int>(FVectors.size()); }
  // 0-based positions; one outside 0 .. Count - 1 is a programming error.
  std::string GetName(int Position) const;
  std::string GetValue(int Position) const;
  bool ItemIsActive(int Position) const;

  // Rewrites the file with one record per entry. False with the reason in Log on failure.
  bool SaveToFile(const std::string& FileName);
  // Appends the file's records, then rebuilds the search list. A missing or unreadable file
  // gives false with the reason in Log and leaves the list as it was.
  bool LoadFromFile(const std::string& FileName);
  // Copies FileName to FileName + ".backup", replacing an older copy; true when there is
  // nothing to copy.
  bool BackupFile(const std::string& FileName);

  void RebuildSearchList();
  // Marks where the search sequences lie in Sample (its Left and Right vectors).
  void DetectVectors(TBasicSample& Sample);
  std::string CleanVectors(const std::string& Bases, bool Keep, std::string& CleanedVectors) const;
  std::string CleanVectors(const std::string& Bases, std::string& CleanedVectors) const;
  std::string CleanVectors(const std::string& Bases) const;

  const std::vector<std::string>& VectorSequences() const { return FSequences; }
  const std::vector<std::string>& VectorNames() const { return FNames; }
  // Per search entry: searched by its IUPAC letters (too many variants to expand).
  bool SearchEntryIsDegenerate(int Index) const;

  bool Keep = false;            // when cleaning, keep the recognition sequence itself
  bool AutoExtrapolate = true;  // expand degenerate sequences
  TRamLog Log;

protected:
  std::vector<std::unique_ptr<TVector>> FVectors;

private:
  bool FindVector(TBasicSample& Sample, const std::string& Seq, const std::string& Name, bool Degenerate);
  const TVector& At(int Position) const;

  std::vector<std::string> FSequences;
  std::vector<std::string> FNames;
  std::vector<bool> FDegenerate;
};
