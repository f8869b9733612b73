#pragma once
// Whether an S-matrix file is whole: every byte of it belongs to the layout
// (smatrix_file_layout.h) that its header and index describe. The reader
// takes what the index points at and skips the rest, so a damaged file (a
// line repeated or cut, an index entry that lost its record) can still read,
// with fewer records. Rewriting such a file would drop what was not read: a
// merge rewrites only a whole file.

#include <string>

namespace kor {

// True when the file at path is, in this order and nothing else: the 14
// bytes of the signature, exactly L = 2P + 7 counted lines (version,
// producer, a port table of P = 0..2 whose length is 24P + 26, the 2P + 2
// names of at most kSMatrixMaxCountedString bytes, the first index block of
// 12M + 2 bytes with K <= M, a second index block of the same length), then
// the K records that the index entries name, one after the other in index
// order, each with its index entry's frequency, up to the last byte. The
// texts, the names, the line-end bytes and the unused index entries are not
// looked at: they hold nothing a merge keeps.
bool IsWholeSMatrixFile(const std::string& path);

}  // namespace kor
