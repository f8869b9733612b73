/*
 * Opens a document by first checking that the path can be read, reporting "Cannot open the file"
 * otherwise, and only then gives the path to the S-matrix list.
 */
#include "smatrix_viewer/shell/korplot_document.h"

#include "platform/c_locale.h"
#include "platform/recent_file_list.h"
#include "smatrix_viewer/plot/smatrix_graph_loader.h"

namespace kor {

KorplotDocument::KorplotDocument(ProfileStore& profile) : list_(SMatrixListFlavour(), profile) {}

bool KorplotDocument::OpenFile(const std::string& path, std::string& errorText) {
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::FormatC("Cannot open the file %s.", path.c_str());
    return false;
  }
  list_.SetPathName(path);
  return true;
}

}  // namespace kor
