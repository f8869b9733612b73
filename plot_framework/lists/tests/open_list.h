#pragma once
// A list document opened as the plot view opens it (default parameters,
// the list's own, every graph), reloaded on the calling thread.

#include <memory>
#include <string>

#include "plot_framework/lists/graph_list_document.h"

inline std::unique_ptr<kor::GraphListDocument> OpenListDocument(kor::GraphListFlavour flavour,
                                                                kor::ProfileStore& profile,
                                                                const std::string& path) {
  auto doc = std::make_unique<kor::GraphListDocument>(std::move(flavour), profile);
  doc->SetPathName(path);
  doc->ReadDefaultParameters();
  doc->ReadParameters();
  doc->ReloadAll();
  return doc;
}
