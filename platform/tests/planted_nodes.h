#pragma once
// Every kind of file planted at every name of the programs' table, met by
// the programs' own calls: each program's test gives, per row, the call
// that opens the name (and the one that removes it, for a row that is
// removed), and DriveProgramRows plants each kind at the row's name, runs
// the call within a bounded time and checks the row's rule: no device,
// FIFO, socket or folder is ever replaced or removed, a victim file in
// another folder is touched only where the rule follows a link, and a
// refusal is said.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/program_files.h"

namespace kor_test::door {

namespace fs = std::filesystem;
using platform::FileRemoval;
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

inline const char* KindName(Kind kind) {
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

inline constexpr Kind kKinds[] = {
    Kind::kCharDevice,   Kind::kLinkToCharDevice, Kind::kBlockDevice, Kind::kFifoNoReader,
    Kind::kLinkToFifo,   Kind::kFifoWithReader,   Kind::kSocket,      Kind::kFolder,
    Kind::kDanglingLink, Kind::kLinkToVictim,     Kind::kHardLink};

inline bool NeedsRoot(Kind kind) {
  return kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice || kind == Kind::kBlockDevice;
}

// Neither a regular file nor a link to one.
inline bool IsSpecial(Kind kind) {
  return kind != Kind::kDanglingLink && kind != Kind::kLinkToVictim && kind != Kind::kHardLink;
}
inline bool IsLinkToSpecial(Kind kind) {
  return kind == Kind::kLinkToCharDevice || kind == Kind::kLinkToFifo;
}
inline bool IsLink(Kind kind) {
  return IsLinkToSpecial(kind) || kind == Kind::kDanglingLink || kind == Kind::kLinkToVictim;
}
// Takes the text where the rule follows links.
inline bool IsDeviceOrFifo(Kind kind) {
  return kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice ||
         kind == Kind::kFifoWithReader;
}

inline constexpr unsigned kNobody = 65534;

inline std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool OwnedByNobody(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_uid == kNobody && info.st_gid == kNobody;
}

// What is at a node: kind, inode and device numbers; compared before and after.
struct Node {
  mode_t type = 0;
  ino_t inode = 0;
  dev_t rdev = 0;
  bool operator==(const Node&) const = default;
};

inline Node NodeAt(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino, info.st_rdev};
}

// A planted name in its own folder: the node (where the name or its link
// leads), the victim file in another folder, a reader of the FIFO.
struct Planted {
  fs::path folder, name, node, victim;
  std::string victimText;
  Node nodeBefore;
  int reader = -1;
  int socket = -1;
  ~Planted() {
    if (reader >= 0) close(reader);
    if (socket >= 0) close(socket);
  }
};

// False when the kind cannot be planted here (the socket's path too long).
// The victim holds victimText (a file the program can read).
inline bool Plant(Kind kind, const fs::path& folder, const std::string& name,
                  const std::string& victimText, Planted& p) {
  p.folder = folder;
  fs::remove_all(p.folder);
  fs::create_directories(p.folder / "elsewhere");
  p.name = p.folder / name;
  p.victim = p.folder / "elsewhere" / "victim";
  p.victimText = victimText;
  std::ofstream(p.victim, std::ios::binary) << victimText;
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
      fs::create_symlink(p.folder / "elsewhere" / "missing", p.name);
      p.node = p.folder / "elsewhere" / "missing";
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

// What a program's call did.
struct Outcome {
  bool done = false;  // read, written, stored or removed
  std::string why;    // what the program said when it did not
};

using Call = std::function<Outcome(const std::string& path)>;

struct RowDriver {
  RowDriver(const platform::ProgramFile* file, Call open, Call removal = {})
      : row(file), use(std::move(open)), remove(std::move(removal)) {}

  const platform::ProgramFile* row = nullptr;
  Call use;     // the program's open of the name: read or write
  Call remove;  // the program's removal of the name (rows that are removed)
  // The removal takes only a file the program itself made just before
  // (nothing planted is ever removed by it).
  bool removesOnlyItsOwn = false;
  // The calls run on the calling thread (widgets), bounded by their own
  // never blocking.
  bool onCallingThread = false;
  // A linked file keeps its owner and group (false: another library
  // rewrites it, the owner is its own).
  bool ownerKept = true;
  // The removal says so when it keeps a FIFO, socket, device or folder.
  bool saysWhatIsKept = false;
  // The removal goes with a write of the name just before (the program
  // removes what it wrote): only what was planted is checked.
  bool writesBeforeRemoving = false;
  // The program writes another name when this one is taken (nothing
  // planted here is ever opened).
  bool leavesAnOccupiedName = false;
  // A file the program reads (the victim and the file behind a hard link).
  std::string readable = "victim's own text\n";
};

// Runs call on its own thread and waits a bounded time; a call still
// blocked in a FIFO's open is released by opening the FIFO's other end.
inline bool CallWithinBound(const Call& call, const Planted& p, Outcome& out) {
  std::packaged_task<Outcome()> task([&] { return call(p.name.string()); });
  std::future<Outcome> result = task.get_future();
  std::thread thread(std::move(task));
  const bool inTime = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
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
inline std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// Nothing special planted changed: the node, and the name where the rule
// keeps it.
inline void CheckSpecialKept(Kind kind, const Planted& p, bool linkKept) {
  if (!IsSpecial(kind)) return;
  EXPECT_EQ(NodeAt(p.node), p.nodeBefore) << "the planted node changed";
  if (!IsLinkToSpecial(kind)) {
    EXPECT_EQ(NodeAt(p.name).type, p.nodeBefore.type);
  } else if (linkKept) {
    EXPECT_TRUE(fs::is_symlink(p.name));
  }
}

inline void CheckUse(const platform::ProgramFile& file, Kind kind, const Planted& p,
                     const Outcome& out, bool ownerKept) {
  const bool special = IsSpecial(kind);
  const bool linkToSpecial = IsLinkToSpecial(kind);
  const bool changed = Contents(p.victim) != p.victimText;
  CheckSpecialKept(kind, p, file.rule != FileRule::kWriteReplace);
  switch (file.rule) {
    case FileRule::kRead:
      EXPECT_EQ(out.done, kind == Kind::kLinkToVictim || kind == Kind::kHardLink) << out.why;
      if (special) {
        EXPECT_FALSE(out.why.empty());
      }
      EXPECT_FALSE(changed);
      break;
    case FileRule::kWriteFollow:
    case FileRule::kStreamed:
      // A character device or a FIFO with a reader takes the text.
      EXPECT_EQ(out.done, !special || IsDeviceOrFifo(kind)) << out.why;
      if (special && !IsDeviceOrFifo(kind)) {
        EXPECT_FALSE(out.why.empty());
      }
      if (kind == Kind::kFifoWithReader) {
        EXPECT_NE(Drain(p.reader), "");
      }
      if (kind == Kind::kLinkToVictim) {
        EXPECT_TRUE(changed);
        EXPECT_TRUE(fs::is_symlink(p.name));
        if (geteuid() == 0) {
          EXPECT_TRUE(OwnedByNobody(p.victim));
        }
      } else if (kind == Kind::kHardLink) {
        EXPECT_NE(Contents(p.name), p.victimText);
        // Rewritten in place, a streamed file is its hard link's too.
        EXPECT_EQ(changed, file.rule == FileRule::kStreamed);
      } else {
        EXPECT_FALSE(changed);
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        EXPECT_TRUE(fs::is_regular_file(p.node));
      }
      break;
    case FileRule::kWriteReplace:
      // A link at the name is replaced whatever it leads to.
      EXPECT_EQ(out.done, !special || linkToSpecial) << out.why;
      if (special && !linkToSpecial) {
        EXPECT_FALSE(out.why.empty());
      }
      if (kind == Kind::kFifoWithReader) {
        EXPECT_EQ(Drain(p.reader), "");
      }
      EXPECT_FALSE(changed);
      if (!special || linkToSpecial) {
        EXPECT_FALSE(fs::is_symlink(p.name));
        EXPECT_TRUE(fs::is_regular_file(p.name));
        EXPECT_NE(Contents(p.name), p.victimText);
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_FALSE(fs::exists(p.node));
      }
      break;
    case FileRule::kProfile: {
      const bool charDevice = kind == Kind::kCharDevice || kind == Kind::kLinkToCharDevice;
      EXPECT_EQ(out.done, !special) << out.why;
      // A character device keeps nothing on purpose; the rest is said.
      if (special && !charDevice) {
        EXPECT_NE(out.why.find("not a regular file"), std::string::npos) << out.why;
      }
      if (kind == Kind::kFifoWithReader) {
        EXPECT_EQ(Drain(p.reader), "");
      }
      EXPECT_EQ(changed, kind == Kind::kLinkToVictim);
      if (kind == Kind::kLinkToVictim) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        if (geteuid() == 0 && ownerKept) {
          EXPECT_TRUE(OwnedByNobody(p.victim));
        }
      }
      if (kind == Kind::kDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(p.name));
        EXPECT_TRUE(fs::is_regular_file(p.node));
      }
      break;
    }
  }
}

inline void CheckRemoval(const platform::ProgramFile& file, const RowDriver& driver, Kind kind,
                         const Planted& p, const Outcome& out) {
  const bool follows = platform::RemovalFollowsLinks(file);
  if (driver.saysWhatIsKept) {
    const bool kept = IsSpecial(kind) && (follows || !IsLinkToSpecial(kind));
    EXPECT_EQ(out.why.find("not a regular file") != std::string::npos, kept) << out.why;
  }
  const bool victimGone = !fs::exists(p.victim);
  if (driver.writesBeforeRemoving) {
    CheckSpecialKept(kind, p, false);
    EXPECT_EQ(Contents(p.victim), p.victimText);
    return;
  }
  if (driver.removesOnlyItsOwn) {
    CheckSpecialKept(kind, p, true);
    EXPECT_EQ(fs::is_symlink(p.name), IsLink(kind));
    EXPECT_FALSE(victimGone);
    if (kind == Kind::kHardLink) {
      EXPECT_TRUE(fs::exists(p.name));
    }
    return;
  }
  // A link is removed itself only where the rule replaces links.
  CheckSpecialKept(kind, p, follows);
  if (IsLink(kind)) {
    EXPECT_EQ(fs::is_symlink(p.name), follows);
  }
  // Only a regular file goes: the victim where the link leads to it and the
  // rule follows links, a hard link's name.
  EXPECT_EQ(victimGone, kind == Kind::kLinkToVictim && follows);
  if (kind == Kind::kHardLink) {
    EXPECT_FALSE(fs::exists(p.name));
  }
}

// Plants every kind at the names of the rows of programs (the table's
// program column) and drives each through its driver. Every row of those
// programs needs one.
inline void DriveProgramRows(std::initializer_list<const char*> programs,
                             const std::vector<RowDriver>& drivers, const fs::path& scratch) {
  int skipped = 0;
  for (const platform::ProgramFile* row : platform::kProgramFiles) {
    bool ours = false;
    for (const char* program : programs) ours = ours || std::string(row->program) == program;
    if (!ours) continue;
    const RowDriver* driver = nullptr;
    for (const RowDriver& d : drivers) driver = d.row == row ? &d : driver;
    SCOPED_TRACE(std::string(row->program) + " " + row->name + " (" + row->what + ")");
    ASSERT_NE(driver, nullptr) << "no call drives this row";
    ASSERT_TRUE(driver->use) << "no call opens this row's name";
    ASSERT_EQ(static_cast<bool>(driver->remove), row->removal != FileRemoval::kNever);
    for (const Kind kind : kKinds) {
      SCOPED_TRACE(KindName(kind));
      if (NeedsRoot(kind) && geteuid() != 0) {
        ++skipped;
        continue;
      }
      for (const Call* call : {&driver->use, &driver->remove}) {
        if (!*call) continue;
        const bool removal = call == &driver->remove;
        SCOPED_TRACE(removal ? "removal" : "open");
        Planted planted;
        if (!Plant(kind, scratch / "door", row->name, driver->readable, planted)) {
          ++skipped;
          continue;
        }
        Outcome out;
        if (driver->onCallingThread) {
          out = (*call)(planted.name.string());
        } else {
          EXPECT_TRUE(CallWithinBound(*call, planted, out)) << "the call hung";
        }
        if (driver->leavesAnOccupiedName) {
          CheckSpecialKept(kind, planted, true);
          EXPECT_EQ(fs::is_symlink(planted.name), IsLink(kind));
          EXPECT_EQ(Contents(planted.victim), planted.victimText);
          if (kind == Kind::kFifoWithReader) {
            EXPECT_EQ(Drain(planted.reader), "");
          }
        } else if (removal) {
          CheckRemoval(*row, *driver, kind, planted, out);
        } else {
          CheckUse(*row, kind, planted, out, driver->ownerKept);
        }
      }
    }
  }
  if (skipped > 0)
    std::printf("%d cases skipped (device nodes need root; a socket's path too long)\n", skipped);
}

}  // namespace kor_test::door
