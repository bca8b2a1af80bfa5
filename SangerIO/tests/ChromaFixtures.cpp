/*
 * Builds SCF and ABIF chromatogram images in memory with big-endian numbers, so tests can give
 * readers files that hold exactly the values a case needs. BuildScf lays out the header, traces,
 * base records and comments at offsets it computes itself. BuildAbif places tag data first and the
 * directory after it, and SimpleAbif assembles a whole read from OrderTag, CharTag and ShortTag
 * entries. RunProgram and FindProgram start peer programs without a shell and capture their
 * output.
 */
#include "ChromaFixtures.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fixtures {

namespace {

// Writes the most significant byte first, so 0x01020304 becomes the bytes 01 02 03 04.
void Big32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}
void Big16(std::string& out, uint16_t v) {
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xFF);
}

}  // namespace

std::string BuildScf(const ScfSpec& Spec) {
  const uint32_t nb = static_cast<uint32_t>(Spec.Letters.size());
  const uint32_t samplesOffset = 128;
  // Four traces of Samples values each follow the 128-byte header: 20 samples of 2 bytes put the
  // bases at 128 + 20*2*4 = 288.
  const uint32_t basesOffset = samplesOffset + Spec.Samples * Spec.SampleSize * 4;
  // Each base takes 12 bytes, as written below: a 4-byte peak, four 1-byte probabilities, the
  // letter and three spare bytes.
  const uint32_t commentsOffset = basesOffset + 12 * nb;
  std::string out = Spec.Magic;
  // The magic (4 bytes) and eight numbers (32 bytes) make 36. The version, four more numbers and
  // 72 zero bytes then bring the header to exactly 128, the samples offset.
  for (uint32_t v : {Spec.Samples, samplesOffset, nb, 0u, 0u, basesOffset,
                     static_cast<uint32_t>(Spec.Comments.size()), commentsOffset})
    Big32(out, v);
  out += Spec.Version;
  for (uint32_t v : {Spec.SampleSize, 0u, 0u, commentsOffset + static_cast<uint32_t>(Spec.Comments.size())})
    Big32(out, v);
  out.append(18 * 4, '\0');
  for (int trace = 0; trace < 4; ++trace) {
    for (uint32_t i = 0; i < Spec.Samples; ++i) {
      // Only the A trace gets values, written as given; C, G, T and any sample past StoredA stay
      // zero. With a SampleSize other than 2, only the low byte of each value is kept.
      const int v = (trace == 0 && i < Spec.StoredA.size()) ? Spec.StoredA[i] : 0;
      if (Spec.SampleSize == 2)
        Big16(out, static_cast<uint16_t>(v));
      else
        out += static_cast<char>(v);
    }
  }
  for (uint32_t i = 0; i < nb; ++i) Big32(out, i < Spec.Peaks.size() ? Spec.Peaks[i] : 0);
  for (uint32_t i = 0; i < nb; ++i) out += static_cast<char>(i < Spec.ProbA.size() ? Spec.ProbA[i] : 0);
  out.append(3 * nb, '\0');  // C, G, T
  out += Spec.Letters;
  out.append(3 * nb, '\0');  // spares
  out += Spec.Comments;
  // Zero padding goes after the comments, so no offset changes.
  if (out.size() < Spec.MinSize) out.append(Spec.MinSize - out.size(), '\0');
  return out;
}

AbifTag OrderTag(const std::string& Letters) {
  AbifTag t;
  t.Name = "FWO_";
  t.NrOfElems = 4;
  t.Data = Letters;
  return t;
}

AbifTag CharTag(const std::string& Name, int32_t Number, const std::string& Letters) {
  AbifTag t;
  t.Name = Name;
  t.Number = Number;
  t.ElemType = 2;
  t.ElemSize = 1;
  t.NrOfElems = static_cast<int32_t>(Letters.size());
  t.Data = Letters;
  return t;
}

AbifTag ShortTag(const std::string& Name, int32_t Number, const std::vector<int>& Values) {
  AbifTag t;
  t.Name = Name;
  t.Number = Number;
  t.ElemType = 4;
  t.ElemSize = 2;
  t.NrOfElems = static_cast<int32_t>(Values.size());
  for (int v : Values) Big16(t.Data, static_cast<uint16_t>(v));
  return t;
}

std::string BuildAbif(const std::vector<AbifTag>& Tags, size_t MinSize) {
  std::string data;  // data blocks, placed from offset 128
  std::vector<int32_t> offsets;
  for (const AbifTag& t : Tags) {
    // A forced offset is written as is and the tag's Data is not placed in the file, so the offset
    // can point anywhere.
    if (t.ForceOffset) {
      offsets.push_back(t.Offset);
    } else if (t.Data.size() <= 4) {
      std::string inl = t.Data;
      inl.resize(4, '\0');
      offsets.push_back(static_cast<int32_t>((uint32_t(uint8_t(inl[0])) << 24) | (uint32_t(uint8_t(inl[1])) << 16) |
                                             (uint32_t(uint8_t(inl[2])) << 8) | uint32_t(uint8_t(inl[3]))));
    } else {
      // Larger data lands in the block that starts right after the 128-byte header.
      offsets.push_back(static_cast<int32_t>(128 + data.size()));
      data += t.Data;
    }
  }
  const uint32_t dirOffset = static_cast<uint32_t>(128 + data.size());
  std::string out = "ABIF";
  Big16(out, 101);
  out += "tdir";
  // The header holds a tdir entry: its count is the number of tags, its size is tags*28 and its
  // offset is dirOffset. 28 is the length of each entry the loop below writes.
  Big32(out, 1);
  Big16(out, 1023);
  Big16(out, 28);
  Big32(out, static_cast<uint32_t>(Tags.size()));
  Big32(out, static_cast<uint32_t>(Tags.size() * 28));
  Big32(out, dirOffset);
  Big32(out, 0);
  out.resize(128, '\0');
  out += data;
  for (size_t i = 0; i < Tags.size(); ++i) {
    const AbifTag& t = Tags[i];
    std::string name = t.Name;
    name.resize(4, ' ');
    out += name;
    Big32(out, static_cast<uint32_t>(t.Number));
    Big16(out, static_cast<uint16_t>(t.ElemType));
    Big16(out, static_cast<uint16_t>(t.ElemSize));
    Big32(out, static_cast<uint32_t>(t.NrOfElems));
    Big32(out, static_cast<uint32_t>(t.Data.size()));
    Big32(out, static_cast<uint32_t>(offsets[i]));
    Big32(out, 0);
  }
  if (out.size() < MinSize) out.append(MinSize - out.size(), '\0');
  return out;
}

std::string SimpleAbif(const std::string& Letters, const std::vector<int>& Peaks, const std::vector<int>& Qvs,
                       int Samples) {
  std::vector<AbifTag> tags = {OrderTag("GATC")};
  for (int k = 0; k < 4; ++k) {
    std::vector<int> trace(static_cast<size_t>(Samples));
    // Trace k rises with slope k+1 and wraps at 1000; for k=1 and i=600 the value is 1200 % 1000 =
    // 200.
    for (int i = 0; i < Samples; ++i) trace[static_cast<size_t>(i)] = (i * (k + 1)) % 1000;
    tags.push_back(ShortTag("DATA", 9 + k, trace));
  }
  for (int side : {1, 2}) {
    tags.push_back(CharTag("PBAS", side, Letters));
    tags.push_back(ShortTag("PLOC", side, Peaks));
    if (!Qvs.empty()) {
      std::string q;
      for (int v : Qvs) q += static_cast<char>(v);
      tags.push_back(CharTag("PCON", side, q));
    }
  }
  return BuildAbif(tags);
}

int RunProgram(const std::vector<std::string>& Argv, std::string& Stdout, const std::string& StdinFile) {
  Stdout.clear();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes stdout into the pipe, drops its copy of the read end, sends stderr to
  // /dev/null and reads stdin from StdinFile when one is named.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!StdinFile.empty()) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, StdinFile.c_str(), O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : Argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so Argv[0] must be a path such as the one FindProgram
  // returns.
  const int rc = posix_spawn(&pid, Argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end before reading, or read never sees end-of-file after the
  // child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  char buf[65536];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) Stdout.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FindProgram(const std::string& Name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Splits on ':', skips empty entries and returns the first executable match. The <= visits the
  // empty entry after a trailing colon, and the npos check ends the loop after the last entry.
  while (start <= p.size()) {
    const size_t end = p.find(':', start);
    const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      const std::string full = dir + "/" + Name;
      if (access(full.c_str(), X_OK) == 0) return full;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace fixtures
