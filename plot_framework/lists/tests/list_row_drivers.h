#pragma once
// The list rows of a plot program in the programs' table (list read, list
// made beside a data file, spare list name, untitled list, list saved),
// each driven by the document's own calls for the door's planted-node test
// (platform/tests/planted_nodes.h).

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "platform/tests/planted_nodes.h"
#include "platform/tests/test_file_writing.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/tests/open_list.h"
#include "plot_framework/lists/untitled_list.h"

namespace kor_test::door {

inline bool IsListAt(const std::string& path, const std::string& signature) {
  return std::filesystem::is_regular_file(path) && !std::filesystem::is_symlink(path) &&
         Contents(path).rfind(signature, 0) == 0;
}

// makeFlavour gives the program's flavour; dataName is a data file of the
// program ("wg.s"), dataText its contents; listRead is the row of the list
// read.
inline std::vector<RowDriver> ListRowDrivers(std::function<kor::GraphListFlavour()> makeFlavour,
                                             const platform::ProgramFile& listRead,
                                             const std::string& dataName,
                                             const std::string& dataText) {
  const kor::GraphListFlavour flavour = makeFlavour();
  const std::string signature = flavour.signature;
  const std::string list = signature + "\r\n!Graphics parameters\r\n";
  auto profile = std::make_shared<platform::MemorySettingsStore>();
  auto beside = [](const std::string& path, const std::string& name) {
    return (std::filesystem::path(path).parent_path() / name).string();
  };
  std::vector<RowDriver> drivers;
  RowDriver read{&listRead, [=](const std::string& path) {
                   const auto doc = OpenListDocument(makeFlavour(), *profile, path);
                   // A list without graphs is read with an error text of its own.
                   const std::string& error = doc->ErrorText();
                   const bool read = error.find("not a regular file") == std::string::npos &&
                                     error.find("file not found") == std::string::npos;
                   return Outcome{read, error};
                 }};
  read.readable = list;
  drivers.push_back(read);
  // The name of the list made for a data file: a file there, of any kind,
  // sends the new list to the spare name.
  RowDriver made{flavour.files.made, [=](const std::string& path) {
                   const std::string data = beside(path, dataName);
                   EXPECT_TRUE(WriteTestFile(data, dataText));
                   OpenListDocument(makeFlavour(), *profile, data);
                   return Outcome{true, ""};
                 }};
  made.leavesAnOccupiedName = true;
  drivers.push_back(made);
  drivers.push_back(
      {flavour.files.spare, [=](const std::string& path) {
         const std::string data = beside(path, dataName);
         EXPECT_TRUE(WriteTestFile(data, dataText));
         // The list's own name is taken.
         const std::string taken =
             (std::filesystem::path(data).replace_extension(flavour.listExtension)).string();
         EXPECT_TRUE(WriteTestFile(taken, "a file of its own\r\n"));
         OpenListDocument(makeFlavour(), *profile, data);
         const bool written = IsListAt(path, signature);
         return Outcome{written, written ? "" : "the list is not written"};
       }});
  // An untitled list takes the next free name: a file there, of any kind,
  // stays as it is.
  RowDriver untitled{flavour.files.untitled, [=](const std::string& path) {
                       kor::GraphListDocument doc(makeFlavour(), *profile);
                       doc.SetTitle(path);
                       doc.ReadDefaultParameters();
                       doc.ReloadAll();
                       return Outcome{true, ""};
                     }};
  // Its removal: a first write that fails (the file-size limit) takes back
  // the file just made at the next name, and only that one.
  untitled.remove = [=](const std::string& path) {
    kor::GraphListDocument doc(makeFlavour(), *profile);
    doc.SetTitle(path);
    doc.ReadDefaultParameters();
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    doc.ReloadAll();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);
    const std::string next = kor::UntitledListCandidate(path, 1);
    const bool gone = !std::filesystem::exists(std::filesystem::symlink_status(next));
    EXPECT_TRUE(gone) << next;
    return Outcome{gone, gone ? "" : "the list whose write failed is left"};
  };
  untitled.leavesAnOccupiedName = true;
  drivers.push_back(untitled);
  drivers.push_back({flavour.files.saved, [=](const std::string& path) {
                       const std::string own = beside(path, "../own_list");
                       EXPECT_TRUE(WriteTestFile(own, list));
                       const auto doc = OpenListDocument(makeFlavour(), *profile, own);
                       const bool saved = doc->SaveAs(path) == kor::GraphListDocument::kSaved;
                       return Outcome{saved, doc->SaveErrorText()};
                     }});
  return drivers;
}

}  // namespace kor_test::door
