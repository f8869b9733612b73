// Every name of the programs' table with every kind of file planted at it:
// the door's call for the name's rule never hangs, changes no device, FIFO,
// socket or folder, touches a victim file only where the rule follows a
// link, and says why it refused.

#include "platform/program_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/profile_settings_store.h"
#include "platform/regular_file.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;
using platform::FileRule;

enum class Kind {
  kCharDevice,
  kLinkToCharDevice,
  kBlockDevice,
  kFifoNoReader,
  kLinkToFifo,
  kFifoWithReader,
  kSocket,
  kFolder,
  kDanglingLink,
  kLinkToVictim,
  kHardLink,
};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kCharDevice:
      return "character device";
    case Kind::kLinkToCharDevice:
      return "link to a character device";
    case Kind::kBlockDevice:
      return "block device";
    case Kind::kFifoNoReader:
      return "FIFO without a reader";
    case Kind::kLinkToFifo:
      return "link to a FIFO without a reader";
    case Kind::kFifoWithReader:
      return "FIFO with a reader";
    case Kind::kSocket:
      return "socket";
    case Kind::kFolder:
      return "folder";
    case Kind::kDanglingLink:
      return "dangling link";
    case Kind::kLinkToVictim:
      return "link to a victim file";
    case Kind::kHardLink:
      return "hard link of a victim file";
  }
  return "";
}

constexpr Kind kKinds[] = {Kind::kCharDevice,   Kind::kLinkToCharDevice, Kind::kBlockDevice,
                           Kind::kFifoNoReader, Kind::kLinkToFifo,       Kind::kFifoWithReader,
                           Kind::kSocket,       Kind::kFolder,           Kind::kDanglingLink,
                           Kind::kLinkToVictim, Kind::kHardLink};

bool NeedsRoot(Kind kind) {
  return kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice || kind == Kind::kBlockDevice;
}

const char kVictimText[] = "victim's own text\n";
const char kWritten[] = "WRITTEN";
constexpr unsigned kNobody = 65534;

bool OwnedByNobody(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_uid == kNobody && info.st_gid == kNobody;
}

std::string Contents(const fs::path& path) {
  std::string text;
  platform::ReadWholeFile(path.string(), text);
  return text;
}

// What is at a node: kind, inode and device numbers; compared before and after.
struct Node {
  mode_t type = 0;
  ino_t inode = 0;
  dev_t rdev = 0;
  bool operator==(const Node&) const = default;
};

Node NodeAt(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino, info.st_rdev};
}

// A planted name in its own folder: the node (where the name or its link
// leads), the victim file in another folder, a reader of the FIFO.
struct Planted {
  fs::path folder, name, node, victim;
  Node nodeBefore;
  int reader = -1;
  int socket = -1;
  ~Planted() {
    if (reader >= 0) close(reader);
    if (socket >= 0) close(socket);
  }
};

// False when the kind cannot be planted here (the socket's path too long).
bool Plant(Kind kind, const std::string& name, Planted& p) {
  p.folder = fs::path(KOR_TEST_TMP_DIR) / "door";
  fs::remove_all(p.folder);
  fs::create_directories(p.folder / "elsewhere");
  p.name = p.folder / name;
  p.victim = p.folder / "elsewhere" / "victim.txt";
  std::ofstream(p.victim) << kVictimText;
  // Another user's file where the test may give it away: a rewrite keeps
  // its owner and group.
  if (geteuid() == 0) {
    EXPECT_EQ(chown(p.victim.c_str(), kNobody, kNobody), 0);
  }
  p.node = p.name;
  const fs::path device = p.folder / "elsewhere" / "node";
  switch (kind) {
    case Kind::kCharDevice:
      EXPECT_EQ(mknod(p.name.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      break;
    case Kind::kLinkToCharDevice:
      EXPECT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      fs::create_symlink(device, p.name);
      p.node = device;
      break;
    case Kind::kBlockDevice:
      EXPECT_EQ(mknod(p.name.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
      break;
    case Kind::kFifoNoReader:
      EXPECT_EQ(mkfifo(p.name.c_str(), 0600), 0);
      break;
    case Kind::kLinkToFifo:
      EXPECT_EQ(mkfifo(device.c_str(), 0600), 0);
      fs::create_symlink(device, p.name);
      p.node = device;
      break;
    case Kind::kFifoWithReader:
      EXPECT_EQ(mkfifo(p.name.c_str(), 0600), 0);
      p.reader = open(p.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      EXPECT_GE(p.reader, 0);
      break;
    case Kind::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (p.name.string().size() >= sizeof address.sun_path) return false;
      std::strcpy(address.sun_path, p.name.c_str());
      p.socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      EXPECT_EQ(bind(p.socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      break;
    }
    case Kind::kFolder:
      fs::create_directory(p.name);
      break;
    case Kind::kDanglingLink:
      fs::create_symlink(p.folder / "elsewhere" / "missing.txt", p.name);
      p.node = p.folder / "elsewhere" / "missing.txt";
      break;
    case Kind::kLinkToVictim:
      fs::create_symlink(p.victim, p.name);
      p.node = p.victim;
      break;
    case Kind::kHardLink:
      fs::create_hard_link(p.victim, p.name);
      break;
  }
  p.nodeBefore = NodeAt(p.node);
  return true;
}

// What the door's call for a rule did.
struct Outcome {
  bool done = false;  // read, written or stored
  std::string why;    // the reason given when not done
  std::string read;   // what a read got
};

Outcome UseByRule(FileRule rule, const std::string& path) {
  Outcome out;
  switch (rule) {
    case FileRule::kRead: {
      bool notRegular = false;
      std::FILE* file = platform::OpenRegularFile(path, &notRegular);
      if (!file) {
        out.why = notRegular ? "not a regular file" : std::strerror(errno);
        break;
      }
      char buffer[256];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.read.append(buffer, got);
      std::fclose(file);
      out.done = true;
      break;
    }
    case FileRule::kWriteFollow:
    case FileRule::kWriteReplace: {
      platform::AtomicFileWriter writer;
      const auto links = rule == FileRule::kWriteFollow
                             ? platform::AtomicFileWriter::Links::kFollow
                             : platform::AtomicFileWriter::Links::kReplace;
      if (!writer.Open(path, links)) {
        out.why = writer.FailureText(errno);
        break;
      }
      std::fputs(kWritten, writer.file());
      out.done = writer.Commit();
      if (!out.done) out.why = std::strerror(errno);
      break;
    }
    case FileRule::kProfile: {
      platform::ProfileSettingsStore store(path);
      out.done = store.WriteString("Door", "Value", kWritten);
      out.why = store.notKept();
      break;
    }
  }
  return out;
}

// Runs the call on its own thread and waits a bounded time; a call still
// blocked in a FIFO's open is released by opening the FIFO's other end.
bool UseWithinBound(FileRule rule, const Planted& p, Outcome& out) {
  std::packaged_task<Outcome()> task([&] { return UseByRule(rule, p.name.string()); });
  std::future<Outcome> result = task.get_future();
  std::thread thread(std::move(task));
  const bool inTime = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!inTime) {
    const int release = open(p.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    thread.join();
    if (release >= 0) close(release);
  } else {
    thread.join();
  }
  out = result.get();
  return inTime;
}

// A FIFO's reader got what was written (drained without blocking).
std::string Drain(int fd) {
  std::string text;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

bool IsDeviceOrFifo(Kind kind) {
  return kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice ||
         kind == Kind::kFifoWithReader;
}

void Check(const platform::ProgramFile& file, Kind kind, const Planted& p, const Outcome& out) {
  const bool special =
      kind != Kind::kDanglingLink && kind != Kind::kLinkToVictim && kind != Kind::kHardLink;
  const bool charDevice = kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice;
  const bool linkToSpecial = kind == Kind::kLinkToCharDevice || kind == Kind::kLinkToFifo;
  // No device, FIFO, socket or folder is ever replaced or removed; a link
  // to one stays unless the rule replaces links.
  if (special) {
    EXPECT_EQ(NodeAt(p.node), p.nodeBefore) << "the planted node changed";
    if (!linkToSpecial) {
      EXPECT_EQ(NodeAt(p.name).type, p.nodeBefore.type);
    } else if (file.rule != FileRule::kWriteReplace) {
      EXPECT_TRUE(fs::is_symlink(p.name));
    }
  }
  const std::string victim = Contents(p.victim);
  switch (file.rule) {
    case FileRule::kRead:
      EXPECT_EQ(out.done, kind == Kind::kLinkToVictim || kind == Kind::kHardLink);
      if (out.done) {
        EXPECT_EQ(out.read, kVictimText);
      }
      if (special) {
        EXPECT_EQ(out.why.empty(), false);
      }
      if (special && kind != Kind::kSocket) {
        EXPECT_EQ(out.why, "not a regular file");
      }
      EXPECT_EQ(victim, kVictimText);
      break;
    case FileRule::kWriteFollow:
      // A character device or a FIFO with a reader takes the text.
      EXPECT_EQ(out.done, !special || IsDeviceOrFifo(kind)) << out.why;
      if (special && !IsDeviceOrFifo(kind)) {
        EXPECT_FALSE(out.why.empty());
      }
      if (kind == Kind::kFifoWithReader) {
        EXPECT_EQ(Drain(p.reader), kWritten);
      }
      if (kind == Kind::kLinkToVictim) {
        EXPECT_EQ(victim, kWritten);
        EXPECT_TRUE(fs::is_symlink(p.name));
        if (geteuid() == 0) {
          EXPECT_TRUE(OwnedByNobody(p.victim));
        }
      } else {
        EXPECT_EQ(victim, kVictimText);
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        EXPECT_EQ(Contents(p.node), kWritten);
      }
      if (kind == Kind::kHardLink) {
        EXPECT_EQ(Contents(p.name), kWritten);
      }
      break;
    case FileRule::kWriteReplace:
      // A link at the name is replaced whatever it leads to.
      EXPECT_EQ(out.done, !special || linkToSpecial) << out.why;
      if (special && !linkToSpecial) {
        EXPECT_EQ(out.why, "not a regular file");
      }
      if (kind == Kind::kFifoWithReader) {
        EXPECT_EQ(Drain(p.reader), "");
      }
      EXPECT_EQ(victim, kVictimText);
      if (!special || linkToSpecial) {
        EXPECT_FALSE(fs::is_symlink(p.name));
        EXPECT_EQ(Contents(p.name), kWritten);
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_FALSE(fs::exists(p.node));
      }
      break;
    case FileRule::kProfile:
      EXPECT_EQ(out.done, !special) << out.why;
      // A character device keeps nothing on purpose; the rest is said.
      EXPECT_EQ(out.why, special && !charDevice ? "not a regular file" : "");
      if (kind == Kind::kFifoWithReader) {
        EXPECT_EQ(Drain(p.reader), "");
      }
      if (kind == Kind::kLinkToVictim) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        EXPECT_NE(victim.find("Value=WRITTEN"), std::string::npos) << victim;
        if (geteuid() == 0) {
          EXPECT_TRUE(OwnedByNobody(p.victim));
        }
      } else {
        EXPECT_EQ(victim, kVictimText);
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        EXPECT_NE(Contents(p.node).find("Value=WRITTEN"), std::string::npos);
      }
      break;
  }
}

TEST(ProgramFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  int skipped = 0;
  for (const platform::ProgramFile& file : platform::kProgramFiles) {
    for (const Kind kind : kKinds) {
      SCOPED_TRACE(std::string(file.program) + " " + file.name + " (" +
                   platform::RuleName(file.rule) + "): " + KindName(kind));
      if (NeedsRoot(kind) && geteuid() != 0) {
        ++skipped;
        continue;
      }
      Planted planted;
      if (!Plant(kind, file.name, planted)) {
        ++skipped;
        continue;
      }
      Outcome out;
      EXPECT_TRUE(UseWithinBound(file.rule, planted, out)) << "the call hung";
      Check(file, kind, planted, out);
    }
  }
  if (skipped > 0)
    std::printf("%d cases skipped (device nodes need root; a socket's path too long)\n", skipped);
}

// The README lists the same table.
TEST(ProgramFiles, TheReadmeListsTheTable) {
  std::string readme;
  ASSERT_TRUE(platform::ReadWholeFile(std::string(KOR_SOURCE_DIR) + "/README.md", readme));
  for (const platform::ProgramFile& file : platform::kProgramFiles) {
    const std::string row = std::string("| ") + file.program + " | `" + file.name + "` | " +
                            file.what + " | " + platform::RuleName(file.rule) + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << row;
  }
}

}  // namespace
