#pragma once
// A small independent encoder of S-matrix file images for the tests: every
// byte is placed by hand from the documented layout, so the library's own
// encoder and reader are checked against it rather than against themselves.

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace smatrix_test {

struct Bytes {
  std::string data;
  void Raw(const void* p, size_t n) { data.append(static_cast<const char*>(p), n); }
  void Text(const std::string& s) { data += s; }
  void I16(int v) {
    const auto u = static_cast<uint16_t>(v);
    data += static_cast<char>(u & 0xff);
    data += static_cast<char>(u >> 8);
  }
  void I32(int64_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) data += static_cast<char>((u >> (8 * k)) & 0xff);
  }
  void F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) data += static_cast<char>((u >> (8 * k)) & 0xff);
  }
  void Crlf() { data += "\r\n"; }
  void Counted(const std::string& s) {
    I16(static_cast<int>(s.size()));
    Text(s);
    Crlf();
  }
  size_t size() const { return data.size(); }
};

struct Record {
  double frequency;
  std::vector<int> modes;  // one per input
  int dimension;
  std::vector<std::complex<double>> matrix;  // dimension squared, row-major
};

struct PortEntry {
  std::string first, second;
  double values[3] = {0, 0, 0};
};

struct Image {
  std::string bytes;
  size_t versionField = 0;     // offset of the 4-byte version field
  size_t portTable = 0;        // offset of the port table's length field
  size_t firstName = 0;        // offset of the first name's length field
  size_t index = 0;            // offset of index block 1's length field
  std::vector<size_t> record;  // offsets of the records
};

// The file a writer makes: header, index of indexEntries entries (the first
// records.size() used), the records in order.
inline Image BuildImage(const std::vector<PortEntry>& ports, const std::vector<Record>& records,
                        int indexEntries, const std::string& versionText,
                        const std::string& producerText) {
  Image image;
  Bytes b;
  const int p = static_cast<int>(ports.size()) - 1;
  b.Text(std::string("SMT\0", 4));
  image.versionField = b.size();
  b.Text(std::string("102\0", 4));
  b.Crlf();
  b.I16(2 * p + 7);
  b.Crlf();
  b.Counted(versionText);
  b.Counted(producerText);
  image.portTable = b.size();
  b.I16(24 * p + 26);
  b.I16(p);
  for (const PortEntry& e : ports)
    for (double v : e.values) b.F64(v);
  b.Crlf();
  image.firstName = b.size();
  for (const PortEntry& e : ports) {
    b.Counted(e.first);
    b.Counted(e.second);
  }
  image.index = b.size();
  const size_t blockSize = 2 + 2 + 12 * static_cast<size_t>(indexEntries) + 2;
  size_t at = image.index + 2 * blockSize;
  b.I16(12 * indexEntries + 2);
  b.I16(static_cast<int>(records.size()));
  for (int j = 0; j < indexEntries; ++j) {
    if (j < static_cast<int>(records.size())) {
      const Record& r = records[static_cast<size_t>(j)];
      b.F64(r.frequency);
      b.I32(static_cast<int64_t>(at));
      image.record.push_back(at);
      at += 8 + 2 + 2 * r.modes.size() + 2 + 2 +
            16 * static_cast<size_t>(r.dimension * r.dimension) + 2;
    } else {
      b.F64(0);
      b.I32(0);
    }
  }
  b.Crlf();
  b.I16(12 * indexEntries + 2);
  b.I16(0);
  for (int j = 0; j < indexEntries; ++j) {
    b.F64(0);
    b.I32(0);
  }
  b.Crlf();
  for (const Record& r : records) {
    b.F64(r.frequency);
    b.I16(static_cast<int>(r.modes.size()));
    for (int m : r.modes) b.I16(m);
    b.I16(r.dimension);
    b.Crlf();
    for (const std::complex<double>& v : r.matrix) {
      b.F64(v.real());
      b.F64(v.imag());
    }
    b.Crlf();
  }
  image.bytes = b.data;
  return image;
}

// A crafted file: a solver's file of one record of the order given whose
// index has `entries` entries that all point at that record.
inline std::string SharedRecordImage(const std::string& producerName, int order, int entries) {
  const Record record{
      1e9,
      {order},
      order,
      std::vector<std::complex<double>>(static_cast<size_t>(order * order), {0.5, 0})};
  Image image = BuildImage({{producerName, "shared.s"}}, {record}, entries, "KOR SMatrix 1.02",
                           std::string(50, 'p'));
  Bytes index;
  index.I16(entries);
  for (int j = 0; j < entries; ++j) {
    index.F64(1e9 * (j + 1));
    index.I32(static_cast<int64_t>(image.record[0]));
  }
  image.bytes.replace(image.index + 2, index.size(), index.data);
  return image.bytes;
}

}  // namespace smatrix_test
