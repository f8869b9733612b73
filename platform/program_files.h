#pragma once
// Every name a program of the suite reads or writes, with the rule its
// opening follows. Each rule is one call of the file door:
//   kRead          platform::OpenRegularFile: a link is followed; anything
//                  but a regular file is refused at once ("not a regular
//                  file"), a FIFO or device is never opened blocking.
//   kWriteFollow   AtomicFileWriter, Links::kFollow: a name the user gave;
//                  a link is followed to its file, which is replaced
//                  keeping its mode, owner and group; a character device or
//                  a FIFO with a reader takes the text; a FIFO without a
//                  reader, block device, socket or folder is refused at once.
//   kWriteReplace  AtomicFileWriter, Links::kReplace: a name the program
//                  picks beside its input; a link there is replaced, never
//                  followed; anything but a file or a link is refused.
//   kProfile       ProfileSettingsStore: a link to a regular file is
//                  followed; a character device keeps nothing; a FIFO,
//                  block device, socket or folder keeps nothing and the
//                  program says once that the settings are not kept.
// README.md lists the same table; the door's test plants every kind of
// file at every name of it.

namespace platform {

enum class FileRule { kRead, kWriteFollow, kWriteReplace, kProfile };

struct ProgramFile {
  const char* program;
  const char* name;  // for the task "wg", the emitter file "d8.dat"
  const char* what;
  FileRule rule;
};

inline constexpr ProgramFile kProgramFiles[] = {
    {"kor_vxx, kor_vxh", "wg.tpl", "task file", FileRule::kRead},
    {"kor_vxx, kor_vxh", "inc.txt", "included, permittivity and port signal files",
     FileRule::kRead},
    {"kor_vxx, kor_vxh", "wg.t", "signal file", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "wg.ex", "field frame", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "wg.tt", "topology", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "wg.s", "S-matrix", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "wg.eps", "permittivity map", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "d1.dat", "field distribution and its phase and amplitude files",
     FileRule::kWriteFollow},
    {"kor_vxx", "wg.timing_X_linux64.txt", "/Time report", FileRule::kWriteFollow},
    {"kor_vxh", "wg.timing_H_linux64.txt", "/Time report", FileRule::kWriteFollow},
    {"kor_vxx, kor_vxh", "copy.tpl", "File > Save As of the task", FileRule::kWriteFollow},
    {"kor_vxx", "Solvixar_X.ini", "profile", FileRule::kProfile},
    {"kor_vxh", "Solvixar_H.ini", "profile", FileRule::kProfile},
    {"kor_vxx, kor_vxh", "win.ini", "window profile", FileRule::kProfile},
    {"KORPLOT", "wg.s", "S-matrix file shown", FileRule::kRead},
    {"KORPLOT", "wg.soc", "list read", FileRule::kRead},
    {"KORPLOT", "wg.soc", "list made beside an opened data file", FileRule::kWriteReplace},
    {"KORPLOT", "wg.$OC", "spare list name", FileRule::kWriteReplace},
    {"KORPLOT", "KORGRO1", "list of a new document, in the current folder",
     FileRule::kWriteReplace},
    {"KORPLOT", "mine.soc", "File > Save As of a list", FileRule::kWriteFollow},
    {"KORPLOT", "plot.pdf", "File > Print to a PDF file", FileRule::kWriteFollow},
    {"KORPLOT", "KORPLOT.ini", "profile", FileRule::kProfile},
    {"KORLOBE", "d8.dat", "emitter file", FileRule::kRead},
    {"KORLOBE", "d8.dop", "list read", FileRule::kRead},
    {"KORLOBE", "d8.dop", "list made beside an opened data file", FileRule::kWriteReplace},
    {"KORLOBE", "d8.$op", "spare list name", FileRule::kWriteReplace},
    {"KORLOBE", "KORVXOS1", "list of a new document, in the current folder",
     FileRule::kWriteReplace},
    {"KORLOBE", "mine.dop", "File > Save As of a list", FileRule::kWriteFollow},
    {"KORLOBE", "d8_result1", "pattern result file", FileRule::kWriteReplace},
    {"KORLOBE", "d8.dat_Temp1", "pattern cache", FileRule::kWriteReplace},
    {"KORLOBE", "d8.dat_Temp1.chk", "pattern cache's check file", FileRule::kWriteReplace},
    {"KORLOBE", "d8dev.dat", "deviation dialogs' emitter and pattern files",
     FileRule::kWriteFollow},
    {"KORLOBE", "plot.pdf", "File > Print to a PDF file", FileRule::kWriteFollow},
    {"KORLOBE", "KORLOBE.ini", "profile", FileRule::kProfile},
    {"Ornavux", "wg.ex", "field frame shown", FileRule::kRead},
    {"Ornavux", "wg.tt", "topology shown", FileRule::kRead},
    {"Ornavux", "Ornavux.ini", "profile", FileRule::kProfile},
    {"every window program", "QtProject.conf", "file dialogs' state, kept by Qt",
     FileRule::kProfile},
};

// The rule's name as the README's table gives it.
constexpr const char* RuleName(FileRule rule) {
  switch (rule) {
    case FileRule::kRead:
      return "read";
    case FileRule::kWriteFollow:
      return "write, link followed";
    case FileRule::kWriteReplace:
      return "write, link replaced";
    case FileRule::kProfile:
      return "profile";
  }
  return "";
}

}  // namespace platform
