/*
 * Loads one file graph: the override is stripped and the rest is resolved and read. The numbers
 * from the override and the reader reach load.element only after a read with points, and every
 * failure sets errorName.
 */
#include "smatrix_viewer/readers/load_file_graph.h"

#include "smatrix_viewer/readers/element_override.h"

namespace kor {

FileGraphLoad LoadFileGraph(const std::string& nameAsWritten, const SMatrixElement& graphElement,
                            const DataNameResolver& resolve) {
  FileGraphLoad load;
  load.element = graphElement;
  SMatrixElement element = graphElement;
  const std::string fileName = ParseElementOverride(nameAsWritten, element);
  load.dataPath = resolve(fileName);
  // A path that is too long is not read, and count 0 marks the failure.
  if (load.dataPath.size() > kMaxSMatrixDataPath) {
    load.graph.count = 0;
    load.errorName = "Error_file_name_too_long";
    return load;
  }
  load.graph = ReadSMatrixGraph(element, load.dataPath);
  if (load.graph.count < 1) {
    load.errorName = "Error_when_read_" + nameAsWritten;
    return load;
  }
  load.element = element;
  return load;
}

}  // namespace kor
