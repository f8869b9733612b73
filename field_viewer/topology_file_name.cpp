/*
 * Cuts a field file path at its last '.' and appends ".tt", so "/d/run.tf" gives "/d/run.tt"; a
 * name with no dot, or whose last dot lies before the last '/', sets the error instead.
 */
#include "field_viewer/topology_file_name.h"

namespace kor {

std::string MakeTopologyFileName(const std::string& fieldPath, CKorLibError& error) {
  if (error.IsError()) return {};
  const size_t slash = fieldPath.rfind('/');
  const size_t dot = fieldPath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    error.SetError("can't transform *.tf to *.tt file name");
    return {};
  }
  return fieldPath.substr(0, dot) + ".tt";
}

}  // namespace kor
