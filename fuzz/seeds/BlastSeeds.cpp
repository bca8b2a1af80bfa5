// Seeds of Seqmirror's readers: resume data, FTP listings and checksum files.
#include <string>

#include "Md5.h"
#include "Seeds.h"
#include "uBlastFiles.h"

namespace seeds {

// Writes two resume-data files under "resume/", two FTP listings under "ftplist/" and two checksum
// files under "md5/", all inside Root.
void WriteBlastSeeds(const std::string& Root) {
  using namespace seqmirror;
  const std::string dir = Root + "resume/";
  {
    TBlastFiles files;
    files.CreateKnownDatabases();
    // Items(0) is the first entry of the list that CreateKnownDatabases just filled.
    TBlastFile* nt = files.Items(0);
    nt->GetIt = true;
    nt->DateOnline = 41671;
    // The three pieces get sizes 1000000, 1000001 and 1000002. Only the first (i == 0) is
    // complete, unpacked and has an offline date, so the file holds both finished and pending
    // pieces.
    for (int i = 0; i < 3; ++i) {
      TPiece* p = nt->NewPiece();
      p->Name = "16SMicrobial.0" + std::to_string(i) + ".tar.gz";
      p->Size = 1000000 + i;
      p->Complete = i == 0;
      p->Unpacked = i == 0;
      p->DateOffline = i == 0 ? 41640.5 : 0;
    }
    files.SaveToFile(dir + "three.bin");
  }
  {
    TBlastFiles one;
    one.CreateKnownDatabases();
    // Holds only the known databases, with no pieces added.
    one.SaveToFile(dir + "empty.bin");
  }
  const std::string list = Root + "ftplist/";
  // The MLSD lines end in CRLF and include the "." entry, which fuzz_ftplist requires the parsers
  // to leave out. They also list a file, its checksum file and a directory.
  Put(list + "mlsd",
      "type=cdir;modify=20140201120000; .\r\n"
      "type=file;size=1048576;modify=20140201120000; nt.00.tar.gz\r\n"
      "type=file;size=48;modify=20140201120000; nt.00.tar.gz.md5\r\n"
      "type=dir;modify=20130101000000; v4\r\n");
  // The lines mix the year form and the time form of dates, and end with a symbolic link written
  // with "->".
  Put(list + "unix",
      "drwxr-xr-x   2 ftp      ftp          4096 Jan 31  2014 v4\n"
      "-r--r--r--   1 ftp      anonymous 1048576 Feb  1 12:00 nt.00.tar.gz\n"
      "-r--r--r--   1 ftp      anonymous      48 Feb  1  2013 nt.00.tar.gz.md5\n"
      "lrwxrwxrwx   1 ftp      ftp            10 Mar  3 09:15 latest -> v4\n");
  const std::string md5 = Root + "md5/";
  // md5sum layout: the digest of "abc", two spaces, then the file name.
  Put(md5 + "md5sum", Md5Hex("abc") + "  nt.00.tar.gz\n");
  // An upper-case digest with '*' before the name and CRLF; fuzz_md5 accepts only lower-case
  // output.
  Put(md5 + "upper", "D41D8CD98F00B204E9800998ECF8427E *swissprot.tar.gz\r\n");
}

}  // namespace seeds
