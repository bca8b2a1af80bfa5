// Small project files, seeds for fuzz_project: a version 4 project of a reference, two reads
// with an edit and a contig, the same without edits, and a version 3 project of one read.
#include <cstring>
#include <memory>
#include <string>

#include "AsmJobDisk.h"
#include "Seeds.h"
#include "cStreamMem.h"

namespace seeds {
namespace {

// Builds one read: its bases, its parent file name, its offset in the assembly, and QVs of 20 + i
// starting at 21.
std::unique_ptr<TBrikObjEx> Line(const std::string& Bases, int Offset, const std::string& Name) {
  auto s = std::make_unique<TBrikObjEx>();
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->SetBases(Bases);
  s->SetFileNameParent(Name);
  s->SetAsmOffset(Offset);
  for (int i = 1; i <= s->NoOfBases(); ++i) s->setQV(i, 20 + i);
  return s;
}

// Serializes the record through a memory stream, giving the bytes embedded in the older project.
std::string Record(TBrikObjEx& s) {
  TVantorMemStream m;
  s.WriteToStream(m);
  return m.Memory();
}

}  // namespace

// Returns false when either save of the version 4 project fails. The version 3 file goes through
// Put, which ends the program on failure.
bool WriteProjectSeeds(const std::string& dir) {
  {
    TAsmJobPersist job;
    auto ref = Line("ACGTACGTAC", 0, "/d/ref.fasta");
    ref->IsReference = true;
    // Add takes ownership of the moved read.
    job.Add(std::move(ref));
    job.Add(Line("ACGTACGTAC", 0, "/d/r1.ab1"));
    // r2 starts at offset 2, where its eight bases GTACGTAC equal the reference from index 2.
    job.Add(Line("GTACGTAC", 2, "/d/r2.ab1"));
    auto contig = Line("ACGTACGTAC", 0, "/d/contig.fasta");
    contig->IsContig = true;
    job.Add(std::move(contig));
    job.SmplUnAssem.Add("/d/u.ab1");
    job.ContigPrefix = "Contig_";
    job.ContigExt = ".fasta";
    job.Log.AddInfo("a run");
    if (!job.SaveToFile(dir + "plain.CorvoProj")) return false;
    // The same job is saved again after contig base 3 is set to 'C'.
    job.EditContigBase(3, 'C', msMisSolved);
    if (!job.SaveToFile(dir + "edited.CorvoProj")) return false;
  }
  {
    // The version 3 file is built by hand: a 2245-byte zeroed header holding two 16-character
    // texts, each after a length byte 0x10. A 32-bit 1 goes at 1066, copied in host byte order.
    std::string head(2245, '\0');
    head.replace(4, 17, std::string(1, '\x10') + "CorvoProjectFile");
    head.replace(21, 17, std::string(1, '\x10') + "3.00.21         ");
    const int32_t one = 1;
    std::memcpy(&head[1066], &one, 4);
    TVantorMemStream s;
    s.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
    // Ten texts are written, then a checkpoint, then the read's record preceded by its 32-bit
    // size.
    for (const char* t : {"/o/u.ab1\r\n", "", "", "", "Ctg_", ".seq", "/o/ref.gb", "meta", "#3#run\r\n", ""})
      s.WriteStringA(t);
    s.WriteCheckPoint();
    auto r = Line("ACGTAC", 0, "/o/r1.ab1");
    const std::string rec = Record(*r);
    s.WriteInteger(static_cast<int32_t>(rec.size()));
    s.WriteBuffer(rec.data(), static_cast<int64_t>(rec.size()));
    Put(dir + "old.CorvoProj", s.Memory());
  }
  return true;
}

}  // namespace seeds
