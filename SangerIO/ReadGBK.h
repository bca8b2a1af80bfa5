#pragma once
// GenBank flat files of one or more records. TMultiGbk splits a file at its end-of-record lines;
// each record is a TGbkObj holding the fields the suite uses (definition, version, source, the
// sequence and six qualifiers of the feature table) and can be written as FASTA.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ReadBasicSample.h"
#include "VantorLog.h"
#include "cIO.h"

struct TSource {
  std::string default_;
  std::string organism;  // the lineage when it starts with a kingdom the reader knows
};

struct TReference {
  std::string default_, authors, title, journal, pubmed;
};

struct TFeatures {
  std::string organism, isolate, clone, mol_type, strain, note, gene, codon_start, transl_table, product,
      protein_id, db_xref, translation;
};

struct TBank {
  std::string LOCUS, DEFINITION, ACCESSION, VERSION, KEYWORDS;
  std::string ORIGIN;  // the bases, 8-bit
  TSource SOURCE;
  TFeatures FEATURES;
  TReference Reference;
};

// Where parse messages go. Empty: the record's own log (TMultiGbk appends it to its log), so a
// damaged file never stops a batch with a box.
using TGbkNotify = std::function<void(vantor::TMsgKind Kind, const std::string& Text)>;

class TGbkObj : public TBasicSample {
public:
  TGbkObj();

  int GetNoOfBases() const override { return static_cast<int>(Fields.ORIGIN.size()); }
  // "> " + GenerateNameFromField.
  void GenerateComment() override;
  void Clear() override;
  const std::string& Bases() override { return Fields.ORIGIN; }

  // Takes the record's lines (its first line up to and including its "//" line) and parses them.
  void AssignBody(std::vector<std::string> Lines);
  const std::vector<std::string>& Body() const { return FBody; }

  // Single-record load of a whole file; TMultiGbk is the reader meant for files.
  bool LoadFromFile(const std::string& FullFileName);

  // False when the file was not written.
  bool SaveAsFasta(const std::string& FullFileName);
  // Writes Folder + GenerateNameFromField + ".FASTA" (the record takes that file name).
  bool SaveAsFasta_AutoName(const std::string& Folder);

  std::string GenerateNameFromField() const;
  std::string GenerateNameFromFile(const std::string& Nume) const;

  TBank Fields;
  bool NameUse_Strain = true;
  bool NameUse_Clone = true;
  bool NameUse_Isolate = true;
  bool NameUse_Gene = true;
  bool NameUse_Product = true;
  bool NameUse_Organism = true;
  bool NameUse_Version = true;
  bool NameUse_Definit = true;
  bool IgnoreProduct = true;  // product left out of names when there is a gene
  TGbkNotify Notifier;

private:
  void ClearStructure();
  void Parse();
  void Notify(vantor::TMsgKind Kind, const std::string& Text);
  std::string Qualifier(const std::vector<std::string>& List, const std::string& Key);

  std::vector<std::string> FBody;
};

class TMultiGbk {
public:
  TMultiGbk();
  ~TMultiGbk();
  TMultiGbk(const TMultiGbk&) = delete;
  TMultiGbk& operator=(const TMultiGbk&) = delete;

  // Forgets file name, log, raw text and records.
  void Clear();
  // True when at least one record with bases was kept. Records of a file with several are named
  // "[i] name" (i 0-based, zero-padded) and marked IsPart.
  bool LoadFromFile(const std::string& FullFileName);

  int Count() const { return static_cast<int>(List.size()); }
  TGbkObj* getBank(int Index) const;
  void setBank(int Index, std::unique_ptr<TGbkObj> Gbk);
  const std::string& FileName() const { return FFileName; }

  std::vector<std::unique_ptr<TGbkObj>> List;
  TRamLog Log;
  TGbkNotify Notifier;  // handed to every record

private:
  std::vector<std::string> FRawText;
  std::string FFileName;
};
