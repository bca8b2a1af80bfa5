// The database model and its resume-data file: layout, round trip, damaged and foreign files.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestData.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "cIO.h"
#include "uBlastFiles.h"

namespace fs = std::filesystem;
using namespace seqmirror;

namespace {

uint32_t Le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

TPiece* AddPiece(TBlastFile* Db, const std::string& Name, int64_t Size, bool Complete, double DateOffline = 0) {
  TPiece* p = Db->NewPiece();
  p->Name = Name;
  p->Size = Size;
  p->Complete = Complete;
  p->Unpacked = Complete;
  p->DateOffline = DateOffline;
  return p;
}

struct Notices {
  Notices() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); }, nullptr});
  }
  ~Notices() { vantor::SetUserNotifier({}); }
  std::vector<std::string> shown;
};

}  // namespace

// The offsets follow from the checks: a 4-byte length of 13, the 13-character magic at 4, the
// database count at 4 + 13 = 17, and the first database record at 21. Each record is a 4-byte
// length, a block of that many bytes and a 4-byte volume count.
TEST(ResumeData, TwentyEightEmptyDatabasesGiveTheDocumentedLayout) {
  testsupport::TempDir dir;
  TBlastFiles files;
  files.CreateKnownDatabases();
  ASSERT_EQ(files.Count(), 28);
  const std::string path = dir.str() + "ResumeData.bin";
  ASSERT_TRUE(files.SaveToFile(path));
  const std::string bytes = testsupport::ReadAll(path);

  // Le32 is used for every length and count, so a mismatch here means the lengths are not written
  // as 4-byte little-endian integers.
  ASSERT_EQ(Le32(bytes, 0), 13u);
  EXPECT_EQ(bytes.substr(4, 13), "Tervandrel001");
  EXPECT_EQ(Le32(bytes, 17), 28u);
  size_t at = 21;
  for (int id = 0; id < 28; ++id) {
    const std::string name = TBlastFiles::DatabaseName(id);
    const uint32_t len = Le32(bytes, at);
    // The fixed part of a database block is 44 bytes plus the name. For "nt" that is 44 + 2 = 46,
    // which the next check pins down.
    EXPECT_EQ(len, 44 + name.size()) << name;
    if (name == "nt") {
      EXPECT_EQ(len, 46u);
    }
    const std::string block = bytes.substr(at + 4, len);
    // The block opens with its own header: a 4-byte length 15 followed by the 15 characters of the
    // header text. The ID sits right after it, at offset 19.
    EXPECT_EQ(block.substr(0, 19), std::string("\x0f\0\0\0\r\nTBlastFile001", 19));
    EXPECT_EQ(static_cast<int32_t>(Le32(block, 19)), id);
    EXPECT_EQ(block.substr(27, name.size()), name);
    // The cursor skips the record's length and block, then reads that record's volume count. With
    // no volumes, the next record starts right after that count.
    at += 4 + len;
    EXPECT_EQ(Le32(bytes, at), 0u) << "volume count";
    at += 4;
  }
  // Landing exactly on the file's end proves nothing trails the last record.
  EXPECT_EQ(at, bytes.size());
}

// Writes one database with two volumes and reads it back, field by field. The size 4000000000 does
// not fit in 32 bits, and the name with non-ASCII letters checks that UTF-8 bytes come back
// unchanged.
TEST(ResumeData, AVolumeRecordHasItsFixedBlockAndEveryFieldSurvivesTheRoundTrip) {
  testsupport::TempDir dir;
  TBlastFiles files;
  files.SetFolders(dir.str() + "tmp", dir.str() + "db");
  files.CreateKnownDatabases();
  TBlastFile* nt = files.Items(13);
  ASSERT_EQ(nt->Name, "nt");
  nt->GetIt = true;
  nt->DateOnline = 41671.5;
  AddPiece(nt, "nt.00.tar.gz", 4000000000LL, true, 41600.25);
  AddPiece(nt, "nt.01.tar.gz", 17, false);
  files.Items(0)->Name = "16SMicrobial ünïcode";
  const std::string path = dir.str() + "ResumeData.bin";
  ASSERT_TRUE(files.SaveToFile(path));

  // The first volume record: right after nt's database record and its volume count.
  const std::string bytes = testsupport::ReadAll(path);
  // The search finds the first volume header, and stepping back 4 bytes lands on that volume's
  // length prefix. If the header were missing, find would return npos and the test would break.
  const size_t volume = bytes.find(std::string("\x0b\0\0\0\r\nTPiece001", 15)) - 4;
  EXPECT_EQ(Le32(bytes, volume), 111u);
  // The 4 bytes just before the first volume record are nt's volume count, 2. So volumes follow
  // their database's count directly.
  EXPECT_EQ(Le32(bytes, volume - 4), 2u);

  TBlastFiles back;
  back.SetFolders(dir.str() + "tmp", dir.str() + "db");
  back.LoadFromFile(path);
  ASSERT_EQ(back.Count(), 28);
  EXPECT_EQ(back.Items(0)->Name, "16SMicrobial ünïcode");
  const TBlastFile* b = back.Items(13);
  EXPECT_EQ(b->ID, 13);
  EXPECT_TRUE(b->GetIt);
  EXPECT_DOUBLE_EQ(b->DateOnline, 41671.5);
  ASSERT_EQ(b->Count(), 2);
  EXPECT_EQ(b->Pieces(0)->Name, "nt.00.tar.gz");
  EXPECT_EQ(b->Pieces(0)->Size, 4000000000LL);
  EXPECT_TRUE(b->Pieces(0)->Complete);
  EXPECT_TRUE(b->Pieces(0)->Unpacked);
  EXPECT_DOUBLE_EQ(b->Pieces(0)->DateOffline, 41600.25);
  EXPECT_FALSE(b->Pieces(1)->Complete);
  // Volumes read from the file get the owner's folders.
  EXPECT_EQ(b->Pieces(1)->TempFolder, dir.str() + "tmp/");
  EXPECT_EQ(b->Pieces(1)->BlastDBFolder, dir.str() + "db/");
  // The status counts complete volumes: here 1 of the 2 is complete.
  EXPECT_EQ(b->DownloadStatus(), "Partialy downloaded  (1 of 2 pieces");
  // Saved again, the file is the same byte for byte.
  ASSERT_TRUE(back.SaveToFile(path + "2"));
  // A byte-for-byte match after reload and save shows the loader keeps every field and keeps their
  // order.
  EXPECT_EQ(testsupport::ReadAll(path + "2"), bytes);
}

// Items(12) gets ten volumes of 1000..1009 bytes, of which only the first three are complete.
// Their sum is 10000 + 45 = 10045.
TEST(ResumeData, DerivedValuesOfADatabase) {
  TBlastFiles files;
  files.CreateKnownDatabases();
  TBlastFile* db = files.Items(12);
  EXPECT_FALSE(db->Complete());
  EXPECT_FALSE(db->Partial());
  EXPECT_EQ(db->DownloadStatus(), "Not downloaded");
  for (int i = 0; i < 10; ++i) AddPiece(db, "nr." + std::to_string(i) + ".tar.gz", 1000 + i, i < 3);
  EXPECT_EQ(db->DownloadStatus(), "Partialy downloaded  (3 of 10 pieces");
  EXPECT_TRUE(db->Partial());
  EXPECT_EQ(db->TotalSize(), 10045);
  // The list total counts only databases marked with GetIt, so it is 0 until marking. Once two
  // databases are marked, it is 10045 + 5 = 10050.
  EXPECT_EQ(files.TotalSize(), 0) << "not marked";
  db->GetIt = true;
  files.Items(0)->GetIt = true;
  AddPiece(files.Items(0), "16SMicrobial.tar.gz", 5, false);
  EXPECT_EQ(files.TotalSelected(), 2);
  EXPECT_EQ(files.TotalSize(), 10050);
  // No current database is set yet, so the current volume size is 0. Setting CurDBFile and
  // CurPiece to volume 4 gives 1000 + 4 = 1004.
  EXPECT_EQ(files.CurrentPieceSize(), 0);
  files.CurDBFile = db;
  db->CurPiece = db->Pieces(4);
  EXPECT_EQ(files.CurrentPieceSize(), 1004);

  // Old: a volume downloaded before the server's current files; never-downloaded ones do not count.
  TBlastFile* old = files.Items(1);
  old->DateOnline = 41671;                  // 2014-02-01
  AddPiece(old, "a.tar.gz", 1, false, 0);
  // The volume with DateOffline 0 counts as never downloaded, so the database is not old yet. A
  // complete volume dated 41640, before DateOnline 41671, makes it old.
  EXPECT_FALSE(old->IsOld());
  AddPiece(old, "b.tar.gz", 1, true, 41640);  // 2014-01-01
  EXPECT_TRUE(old->IsOld());

  EXPECT_EQ(TBlastFiles::DatabaseName(27), "wgs");
  // Valid IDs run from 0 to 27. Both neighbours, -1 and 28, must throw out_of_range with the ID in
  // the message.
  for (int bad : {-1, 28})
    try {
      TBlastFiles::DatabaseName(bad);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid DB ID: " + std::to_string(bad));
    }
}

// Each case damages a good file and says what loading must report.
TEST(ResumeData, DamagedFilesFailClearlyAndLeaveTheListEmpty) {
  testsupport::TempDir dir;
  TBlastFiles files;
  files.CreateKnownDatabases();
  AddPiece(files.Items(0), "16SMicrobial.tar.gz", 10, true);
  const std::string good = dir.str() + "good.bin";
  ASSERT_TRUE(files.SaveToFile(good));
  const std::string bytes = testsupport::ReadAll(good);
  // The first database record starts at 21, as the layout test shows. pieceAt is the length prefix
  // of the only volume, the one added to Items(0).
  const size_t firstDb = 21, pieceAt = bytes.find(std::string("\x0b\0\0\0\r\nTPiece001", 15)) - 4;

  struct Case {
    const char* what;
    std::string data;
    std::string message;
  };
  std::string otherMagic = bytes;
  // Offset 6 lies inside the 13-character magic, which spans 4..16.
  otherMagic[6] = 'X';
  std::string badDbLen = bytes;
  // Only the low byte of the first database's length is replaced. The upper bytes are already zero
  // because that block is shorter than 256 bytes, so the length read is exactly 10.
  badDbLen[firstDb] = 10;  // not above 10
  std::string bigPieceLen = bytes;
  // With 0xE8 in the low byte and 3 in the next, the length is 3 × 256 + 232 = 1000, far more than
  // the file has left.
  bigPieceLen[pieceAt] = static_cast<char>(0xE8);  // 1000
  bigPieceLen[pieceAt + 1] = 3;
  std::string badPieceHeader = bytes;
  // The offset skips the block length and the header's own length prefix, then 3 characters. That
  // replaces the fourth header character, 'P' of "TPiece001", with 'Q'.
  badPieceHeader[pieceAt + 4 + 4 + 3] = 'Q';
  std::string badDbHeader = bytes;
  // The same offset inside the first database block replaces the 'B' of "TBlastFile001".
  badDbHeader[firstDb + 4 + 4 + 3] = 'Q';
  const std::vector<Case> cases = {
      {"another magic", otherMagic, "Unsupported file!"},
      {"too short for a magic", bytes.substr(0, 9), "Unsupported file!"},
      {"empty", "", "Unsupported file!"},
      {"cut inside a record", bytes.substr(0, bytes.size() / 2), "Unexpected end of the resume data file."},
      {"database block too short", badDbLen, "Invalid block length: 10"},
      {"volume block too long", bigPieceLen, "Invalid block length: 1000"},
      {"volume header", badPieceHeader, "TPiece - Invalid file header"},
      {"database header", badDbHeader, "TBlastFile - Invalid file header"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.str() + "damaged.bin";
    testsupport::WriteAll(path, c.data);
    TBlastFiles loaded;
    // Filling the list before loading shows that a failed load also discards what the list already
    // held: Count must be 0 afterwards.
    loaded.CreateKnownDatabases();
    try {
      loaded.LoadFromFile(path);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const std::exception& e) {
      // The text only has to contain the expected message, so the loader may add context around
      // it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_EQ(loaded.Count(), 0) << c.what;
  }
}

// A size outside 0..2^50 is damage: the volume loses its progress (it is fetched again and the
// next listing gives its size), the rest of the file still loads, and the log says so.
TEST(ResumeData, ImpossibleVolumeSizesAreDroppedWithTheirProgress) {
  testsupport::TempDir dir;
  // The first four sizes are out of range. The last three, including the top limit kMaxPieceSize
  // itself and 0, must load unchanged.
  const int64_t sizes[] = {-1, INT64_MIN, kMaxPieceSize + 1, INT64_MAX, kMaxPieceSize, 0, 7};
  TBlastFiles files;
  files.CreateKnownDatabases();
  for (int64_t size : sizes) AddPiece(files.Items(3), "v" + std::to_string(size) + ".tar.gz", size, true, 41600);
  const std::string path = dir.str() + "r.bin";
  // Saving accepts these sizes; only loading checks them.
  ASSERT_TRUE(files.SaveToFile(path));

  TRamLog log;
  TBlastFiles back;
  back.Log = &log;
  back.LoadFromFile(path);
  TBlastFile* db = back.Items(3);
  ASSERT_EQ(db->Count(), 7);
  for (int i = 0; i < 7; ++i) {
    const bool bad = i < 4;
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(db->Pieces(i)->Name, "v" + std::to_string(sizes[i]) + ".tar.gz");
    EXPECT_EQ(db->Pieces(i)->Size, bad ? 0 : sizes[i]);
    EXPECT_EQ(db->Pieces(i)->Complete, !bad);
    EXPECT_EQ(db->Pieces(i)->Unpacked, !bad);
    EXPECT_DOUBLE_EQ(db->Pieces(i)->DateOffline, bad ? 0 : 41600);
  }
  // Dropped volumes count 0, so the sum is kMaxPieceSize + 0 + 7.
  EXPECT_EQ(db->TotalSize(), kMaxPieceSize + 7);
  EXPECT_EQ(log.GetWarnings().find("volume v-1.tar.gz has an impossible size (-1)") != std::string::npos, true)
      << log.GetWarnings();
  // Each of the four dropped volumes leaves one log line.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(ResumeData, SizeSumsHoldAtTheLargestValueInsteadOfOverflowing) {
  TBlastFiles files;
  files.CreateKnownDatabases();
  // 2^13 volumes of 2^50 bytes reach 2^63, one past the largest 64-bit value.
  for (int d : {0, 1}) {
    files.Items(d)->GetIt = true;
    // 8192 volumes of kMaxPieceSize reach 2^63. Both a database's sum and the list's sum across
    // two databases stop at INT64_MAX.
    for (int i = 0; i < 8192; ++i) AddPiece(files.Items(d), "x.tar.gz", kMaxPieceSize, false);
  }
  EXPECT_EQ(files.Items(0)->TotalSize(), INT64_MAX);
  EXPECT_EQ(files.TotalSize(), INT64_MAX);
  files.Items(1)->GetIt = false;
  files.Items(0)->Pieces(0)->Size = 0;
  // After unmarking database 1 and zeroing one volume, the sum is 8191 × kMaxPieceSize, which fits
  // without clamping.
  EXPECT_EQ(files.TotalSize(), 8191 * kMaxPieceSize);
  // AddSizes also holds at the bottom: INT64_MIN plus -1 stays INT64_MIN, while ordinary sums come
  // out exact.
  EXPECT_EQ(AddSizes(INT64_MIN, -1), INT64_MIN);
  EXPECT_EQ(AddSizes(-5, 3), -2);
}

TEST(ResumeData, BlocksOfALaterVersionWithMoreFieldsAreRead) {
  testsupport::TempDir dir;
  TBlastFiles files;
  files.CreateKnownDatabases();
  AddPiece(files.Items(0), "16SMicrobial.tar.gz", 10, true);
  const std::string path = dir.str() + "r.bin";
  ASSERT_TRUE(files.SaveToFile(path));
  std::string bytes = testsupport::ReadAll(path);
  // Grow the volume block by 5 bytes at its end.
  const size_t at = bytes.find(std::string("\x0b\0\0\0\r\nTPiece001", 15)) - 4;
  const uint32_t len = Le32(bytes, at);
  // Only the low byte of the length is written. This is enough while len + 5 stays below 256, with
  // the upper bytes already zero.
  bytes[at] = static_cast<char>(len + 5);
  bytes.insert(at + 4 + len, "extra");
  testsupport::WriteAll(path, bytes);
  TBlastFiles back;
  back.LoadFromFile(path);
  ASSERT_EQ(back.Count(), 28);
  ASSERT_EQ(back.Items(0)->Count(), 1);
  EXPECT_EQ(back.Items(0)->Pieces(0)->Size, 10);
  // Reading the next database by its right name shows the loader skipped the 5 unknown bytes by
  // the block length rather than by its own fields.
  EXPECT_EQ(back.Items(1)->Name, "Representative_Genomes");
}

TEST(ResumeData, ALockedFileIsNotOverwritten) {
  testsupport::TempDir dir;
  const std::string path = dir.str() + "ResumeData.bin";
  testsupport::WriteAll(path, "older state");
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // flock locks belong to an open file description, so this lock blocks the second open that
  // SaveToFile makes from the same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Notices notices;
  TBlastFiles files;
  files.CreateKnownDatabases();
  EXPECT_FALSE(files.SaveToFile(path));
  ::close(fd);
  // A refused save shows exactly one notice to the user and leaves the old content in place.
  ASSERT_EQ(notices.shown.size(), 1u);
  EXPECT_EQ(notices.shown[0], "File is locked! " + path);
  EXPECT_EQ(testsupport::ReadAll(path), "older state");
  EXPECT_TRUE(files.SaveToFile(path)) << "unlocked again";
}

TEST(ResumeData, TheFileLivesInTheProgramsDataFolder) {
  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  env.Set("XDG_DATA_HOME", home.path().string());
  // The file sits under XDG_DATA_HOME, and asking for the path creates the Seqmirror folder.
  EXPECT_EQ(ResumeDataFile(), home.str() + "Seqmirror/ResumeData.bin");
  EXPECT_TRUE(fs::is_directory(home / "Seqmirror"));
}

TEST(ResumeData, EveryChangeReachesTheFileAndFailuresAreLoggedNotShown) {
  testsupport::TempDir dir;
  const std::string path = dir.str() + "ResumeData.bin";
  Notices notices;
  TRamLog log;
  TBlastFiles files;
  files.Log = &log;
  files.AutoSaveFile = path;
  std::vector<TBlastFile*> changed;
  files.OnDBChange = [&](TBlastFile* DB) { changed.push_back(DB); };

  // A list that could not be loaded is empty: it never replaces the file.
  testsupport::WriteAll(path, "a file this version cannot read");
  // The list is still empty here (CreateKnownDatabases has not run). The change is reported
  // through OnDBChange with nullptr but not written, so the unreadable file survives.
  files.StateChanged(nullptr);
  EXPECT_EQ(testsupport::ReadAll(path), "a file this version cannot read");

  files.CreateKnownDatabases();
  TBlastFile* nt = files.Items(13);
  nt->GetIt = true;
  TPiece* piece = AddPiece(nt, "nt.00.tar.gz", 10, false);
  files.StateChanged(nt);
  piece->DateOffline = 41700.5;
  // The volume's own state callback reaches the list, so it both notifies with nt and saves. That
  // gives the three entries checked next.
  piece->OnStateChange(piece);  // the volume reports its download
  EXPECT_EQ(changed, (std::vector<TBlastFile*>{nullptr, nt, nt}));
  {
    TBlastFiles back;
    back.LoadFromFile(path);
    EXPECT_TRUE(back.Items(13)->GetIt);
    EXPECT_EQ(back.Items(13)->Pieces(0)->DateOffline, 41700.5);
  }
  // A directory holding only ResumeData.bin shows that no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary file is left";

  // A folder that is gone: one error in the log for the whole streak, no box in the run.
  files.AutoSaveFile = dir.str() + "gone/ResumeData.bin";
  files.StateChanged(nt);
  files.StateChanged(nt);
  EXPECT_TRUE(notices.shown.empty());
  const std::string errors = log.GetErrors();
  EXPECT_NE(errors.find("Cannot save the download state to " + files.AutoSaveFile), std::string::npos) << errors;
  // find and rfind agree only when "Cannot save" appears once. So two failed saves in a row log
  // one error.
  EXPECT_EQ(errors.find("Cannot save"), errors.rfind("Cannot save")) << errors;
}

// A user who keeps the state elsewhere links ResumeData.bin there, and one who keeps it private
// gives it mode 0600: every save, asked for or automatic, writes through the link and keeps the
// mode.
TEST(ResumeData, ALinkedFileStaysALinkAndTheFileKeepsItsMode) {
  struct Case {
    const char* what;
    bool linked;
    bool autoSave;
  };
  const Case cases[] = {
      {"plain file, saved at the end", false, false},
      {"plain file, saved at a change", false, true},
      {"linked file, saved at the end", true, false},
      {"linked file, saved at a change", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    fs::create_directories(dir / "data" / "Seqmirror");
    fs::create_directories(dir / "kept");
    const fs::path path = dir / "data" / "Seqmirror" / "ResumeData.bin";
    // In the linked cases, the data folder holds a relative link to the real file under kept. Two
    // levels up from data/Seqmirror is the TempDir.
    const fs::path real = c.linked ? dir / "kept" / "state.bin" : path;
    testsupport::WriteAll(real, "older state");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    if (c.linked) fs::create_symlink("../../kept/state.bin", path);

    TBlastFiles files;
    files.CreateKnownDatabases();
    files.Items(13)->GetIt = true;
    if (c.autoSave) {
      files.AutoSaveFile = path.string();
      files.StateChanged(files.Items(13));
    } else {
      ASSERT_TRUE(files.SaveToFile(path.string()));
    }

    // The link must remain a link with the same target, and the real file keeps mode 0600 after
    // the save.
    EXPECT_EQ(fs::is_symlink(path), c.linked);
    if (c.linked && fs::is_symlink(path)) EXPECT_EQ(fs::read_symlink(path), "../../kept/state.bin");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    TBlastFiles back;
    back.LoadFromFile(path.string());
    ASSERT_EQ(back.Count(), 28);
    EXPECT_TRUE(back.Items(13)->GetIt);
    // One entry in each folder means the save wrote in place (through the link or not) and left no
    // temporary file. kept is empty when nothing is linked.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data" / "Seqmirror"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "kept"), fs::directory_iterator()), c.linked ? 1 : 0);
  }
}
