// Result and cache files: which arrays keep a cache, when a kept cache is
// used, and when it is not.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_cache_signature.h"
#include "pattern_test_files.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"

using namespace kor;

using namespace patterntest;

namespace {

// n emitters 1 mm apart on the x axis with varied amplitudes and phases.
std::string ArrayText(int n, double frequencyGHz = 1.0) {
  std::vector<TestEmitter> emitters;
  for (int i = 0; i < n; ++i) {
    TestEmitter e;
    e.xMm = i;
    e.amplitude = 1 + (i % 7) * 0.125;
    e.phaseDegrees = i * 3;
    emitters.push_back(e);
  }
  return DatText(frequencyGHz, emitters);
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  platform::ForEachLine(ReadText(path), [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteText(path, text);
}

// Every raw amplitude of the cache becomes 5: a pattern that no computation
// gives, so a used cache shows.
void PoisonCache(const std::string& cache) {
  std::vector<std::string> lines = Lines(cache);
  for (std::string& line : lines) {
    double angle = 0, raw = 0, normalised = 0, phase = 0;
    ASSERT_EQ(
        platform::SscanfC(line.c_str(), "%lg\t%lg\t%lg\t%lg", &angle, &raw, &normalised, &phase),
        4);
    line = platform::FormatC("%lg\t5\t%lg\t%lg", angle, normalised, phase);
  }
  WriteLines(cache, lines);
}

void SetWriteTime(const std::string& path, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

time_t WriteTimeSeconds(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mtime;
}

double Raw(const c2DArray& array, int i) {
  return array.GetAmplitude(i) * array.GetNormalization();
}

// The raw amplitude at grid index 200 of the file computed afresh (a copy
// under another name has no cache).
double FreshRaw(const std::string& path, int index = 200) {
  const std::string copy = path + "_fresh.dat";
  WriteText(copy, ReadText(path));
  c2DArray array;
  array.LoadComputeWrite(copy, copy + "_result");
  return Raw(array, index);
}

struct CacheFiles {
  std::string input, cache, check, base;
  explicit CacheFiles(const std::string& name)
      : input(Scratch(name + ".dat")),
        cache(input + "_Temp1"),
        check(cache + ".chk"),
        base(Scratch(name + "_result")) {
    std::remove(cache.c_str());
    std::remove(check.c_str());
  }
};

// One object's life: load, compute, write, destroy.
void LoadOnce(const CacheFiles& files) {
  c2DArray array;
  array.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
}

TEST(PatternCache, Below400TheCacheLivesWithTheObject) {
  CacheFiles files("cache_399");
  WriteText(files.input, ArrayText(399));
  {
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_TRUE(Exists(files.cache));
    EXPECT_TRUE(Exists(files.base + "1"));
    EXPECT_FALSE(Exists(files.check));
  }
  EXPECT_FALSE(Exists(files.cache));
  EXPECT_FALSE(Exists(files.base + "1"));
}

TEST(PatternCache, At400TheCacheIsKeptAndUsedForTheSameGrid) {
  CacheFiles files("cache_400");
  WriteText(files.input, ArrayText(400));
  LoadOnce(files);
  ASSERT_TRUE(Exists(files.cache));
  std::string signature;
  ASSERT_TRUE(MakeCacheSignature(files.input, 400, 1e9, signature));
  EXPECT_EQ(ReadText(files.check), signature + "\r\n");
  EXPECT_EQ(Lines(files.cache).size(), 400u);

  PoisonCache(files.cache);
  c2DArray array;
  array.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_DOUBLE_EQ(Raw(array, 0), 5.0);
  EXPECT_DOUBLE_EQ(Raw(array, 200), 5.0);

  // Another range: computed over the requested grid, and cached for it.
  array.SetAngleRange(0.1, 1.0);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_EQ(array.GetAngle(0), 0.1);
  EXPECT_EQ(array.GetAngle(399), 1.0);
  c2DArray fresh;
  const std::string copy = files.input + "_copy.dat";
  WriteText(copy, ReadText(files.input));
  fresh.LoadComputeWrite(copy, copy + "_result");
  fresh.SetAngleRange(0.1, 1.0);
  for (int i : {0, 123, 399}) EXPECT_DOUBLE_EQ(Raw(array, i), Raw(fresh, i));
  EXPECT_EQ(Lines(files.cache).front().substr(0, 8),
            platform::FormatC("%lg\t", 0.1 / 3.141592653589 * 180));
}

TEST(PatternCache, ChangesInvalidateTheCache) {
  struct Case {
    const char* name;
    void (*change)(const CacheFiles&);
  } cases[] = {
      {"touched",
       [](const CacheFiles& f) { SetWriteTime(f.input, WriteTimeSeconds(f.cache) + 5); }},
      {"resized",
       [](const CacheFiles& f) {
         const time_t time = WriteTimeSeconds(f.input);
         WriteText(f.input, ReadText(f.input) + "\r\n");  // lines after the emitters are not read
         SetWriteTime(f.input, time);
       }},
      {"other_frequency",
       [](const CacheFiles& f) {
         const time_t time = WriteTimeSeconds(f.input);
         std::string text = ReadText(f.input);
         text.replace(text.find("= 1 Ghz"), 7, "= 2 Ghz");
         WriteText(f.input, text);
         SetWriteTime(f.input, time);
       }},
      {"other_count",
       [](const CacheFiles& f) {
         std::string check = ReadText(f.check);
         check.replace(check.find("N 400"), 5, "N 401");
         WriteText(f.check, check);
       }},
      {"no_check_file", [](const CacheFiles& f) { std::remove(f.check.c_str()); }},
      {"extra_row",
       [](const CacheFiles& f) { WriteText(f.cache, ReadText(f.cache) + "181\t5\t1\t0\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CacheFiles files(std::string("cache_change_") + c.name);
    WriteText(files.input, ArrayText(400));
    SetWriteTime(files.input, WriteTimeSeconds(files.input) - 100);
    LoadOnce(files);
    ASSERT_TRUE(Exists(files.check));
    PoisonCache(files.cache);
    c.change(files);
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_NE(Raw(array, 200), 5.0);
    EXPECT_DOUBLE_EQ(Raw(array, 200), FreshRaw(files.input));
  }
}

TEST(PatternCache, ACorruptCacheIsDeletedAndRecomputed) {
  CacheFiles files("cache_corrupt");
  WriteText(files.input, ArrayText(400));
  LoadOnce(files);
  std::vector<std::string> lines = Lines(files.cache);
  const std::string goodRow = lines[100];
  lines[100] = "garbage";
  WriteLines(files.cache, lines);
  c2DArray array;
  array.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_DOUBLE_EQ(Raw(array, 200), FreshRaw(files.input));
  // Written anew by the recomputation.
  ASSERT_TRUE(Exists(files.check));
  EXPECT_EQ(Lines(files.cache)[100], goodRow);
}

TEST(PatternCache, Above400TheGridIsFixedAndTheArrayFrozen) {
  CacheFiles files("cache_401");
  WriteText(files.input, ArrayText(401));
  c2DArray array;
  array.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  ASSERT_EQ(array.GetAngleCount(), 1000);
  EXPECT_EQ(array.IsLargeArray(), 1);
  EXPECT_EQ(array.GetAngle(0), -3.141592653589);
  EXPECT_NEAR(array.GetAngle(999), 3.141592653589, 1e-15);
  double peak = 0;
  for (int i = 0; i < 1000; ++i) peak = std::max(peak, array.GetAmplitude(i));
  EXPECT_EQ(peak, 1.0);
  const std::string result = ReadText(files.base + "1");
  EXPECT_NE(result.find(
                platform::FormatC("\r\nEmitted Power = %lg;\r\n\r\nDiagrNapr\r\n", array.GetKip())),
            std::string::npos);
  EXPECT_EQ(result.find("Kip"), std::string::npos);
  EXPECT_EQ(Lines(files.cache).size(), 1000u);
  EXPECT_TRUE(Exists(files.check));

  // Frozen: neither a range change nor another file changes anything.
  const double before = array.GetAmplitude(500);
  array.SetAngleRange(0, 1);
  EXPECT_EQ(array.GetAngle(0), -3.141592653589);
  const std::string other = Scratch("cache_401_other.dat");
  WriteText(other, ArrayText(8));
  array.LoadComputeWrite(other, Scratch("cache_401_other"));
  EXPECT_EQ(array.GetEmitterCount(), 401);
  EXPECT_EQ(array.GetAmplitude(500), before);
  EXPECT_FALSE(Exists(Scratch("cache_401_other1")));
}

// A result file that fails to be written keeps the old one; the cache is
// not written either. No error: the new range's pattern stands, and the
// failure is told.
TEST(PatternResult, AFailedWriteKeepsTheOldFile) {
  CacheFiles files("result_failure");
  WriteText(files.input, ArrayText(8));
  c2DArray array;
  array.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_EQ(array.GetFileFailureText(), "");
  const std::string result = ReadText(files.base + "1");
  const std::string cache = ReadText(files.cache);
  platform::AtomicFileWriter::FailNextCommitForTest();
  array.SetAngleRange(0.5, 1.5);
  EXPECT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_EQ(array.GetFileFailureText().rfind(
                "Error when write emitter N 400 to output data file " + files.base + "1: ", 0),
            0u)
      << array.GetFileFailureText();
  EXPECT_EQ(array.GetAngle(0), 0.5);
  EXPECT_EQ(ReadText(files.base + "1"), result);
  EXPECT_EQ(ReadText(files.cache), cache);
  // Written the next time: the failure is no longer told.
  array.SetAngleRange(0.5, 1.6);
  EXPECT_EQ(array.GetFileFailureText(), "");
  EXPECT_NE(ReadText(files.base + "1"), result);
}

// The result file is an emitter file with the pattern behind it.
TEST(PatternResult, ReadsBackAsTheSameArray) {
  std::vector<TestEmitter> emitters = {{0, 0, 1, 0, "", -180, 180},
                                       {50, 25, 0.5, 45, "cos(f)", -90, 90},
                                       {-30, 80, 2, -30, "sin(f)", 300, 60},
                                       {10, -20, 1.25, 90, "cos(f)^2", 0, 359}};
  const std::string input = Scratch("result_source.dat");
  WriteText(input, DatText(2.0, emitters, "1+0*f"));
  c2DArray first;
  first.LoadComputeWrite(input, Scratch("result_source"));
  ASSERT_FALSE(first.HasError()) << first.GetErrorText();
  const std::string result = Scratch("result_source1");
  const std::vector<std::string> lines = Lines(result);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Frequence = 2 Ghz;");
  EXPECT_EQ(lines[1], "N = 4;");
  EXPECT_EQ(lines[2], "1+0*f");
  EXPECT_EQ(
      lines[3],
      "1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; FiMin = -180 degree; FiMax = 180 "
      "degree; 1.");
  EXPECT_EQ(
      lines[5],
      "3   X = -30 mm; Y = 80 mm; Amplitude = 2; Faza = -30 degree; FiMin = 300 degree; FiMax = 60 "
      "degree; sin(f)");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], platform::FormatC("KND = %lg;", first.GetKnd()));
  EXPECT_EQ(lines[13], "AngleDegree\tAmplitue\tFazaDegree");
  EXPECT_EQ(lines.size(), 14u + 400u);
  EXPECT_EQ(ReadText(result).find("\n\n"), std::string::npos);  // CR LF throughout

  const std::string again = Scratch("result_again.dat");
  WriteText(again, ReadText(result));
  c2DArray second;
  second.LoadComputeWrite(again, Scratch("result_again"));
  ASSERT_FALSE(second.HasError()) << second.GetErrorText();
  EXPECT_NEAR(second.GetKnd(), first.GetKnd(), 1e-9 * first.GetKnd());
  for (int i = 0; i < first.GetAngleCount(); ++i)
    EXPECT_NEAR(second.GetAmplitude(i), first.GetAmplitude(i), 1e-9);
}

void SetWriteTimeNs(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A script writing a steered copy of the emitter file: the same size in the
// same second. The kept cache (poisoned, so that its use shows) belongs to
// the first file only.
TEST(PatternCache, AnotherFileOfTheSameSizeAndSecondIsComputedAfresh) {
  struct Case {
    const char* name;
    bool newFile;      // a new file renamed over the name, else rewritten in place
    long nanoseconds;  // of the second file's write time
  };
  for (const Case c : {Case{"cache_new_inode", true, 7}, Case{"cache_same_inode", false, 8}}) {
    SCOPED_TRACE(c.name);
    CacheFiles files(c.name);
    const std::string text = ArrayText(400);
    WriteText(files.input, text);
    SetWriteTimeNs(files.input, 1000000000, 7);
    LoadOnce(files);
    ASSERT_TRUE(Exists(files.check));
    PoisonCache(files.cache);
    if (c.newFile) {
      const std::string copy = files.input + ".steered";
      WriteText(copy, text);
      ASSERT_EQ(std::rename(copy.c_str(), files.input.c_str()), 0);
    } else {
      std::FILE* f = std::fopen(files.input.c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
      std::fclose(f);
    }
    SetWriteTimeNs(files.input, 1000000000, c.nanoseconds);
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_NE(Raw(array, 200), 5.0);
    EXPECT_NEAR(Raw(array, 200), FreshRaw(files.input), 1e-9);
  }
}

// A check file of an earlier form (size and whole seconds only; or
// without the change time) is no cache: the pattern is computed again, and
// the check file written anew.
TEST(PatternCache, ACheckFileOfTheOldFormIsNoCache) {
  CacheFiles files("cache_old_form");
  WriteText(files.input, ArrayText(400));
  SetWriteTime(files.input, 1000000000);
  struct stat info {};
  ASSERT_EQ(stat(files.input.c_str(), &info), 0);
  const std::string oldForms[] = {
      platform::FormatC("KORLOBE cache v1; size %lld; mtime 1000000000; N 400; F 1000000000;\r\n",
                        static_cast<long long>(info.st_size)),
      platform::FormatC("KORLOBE cache v2; size %lld; mtime 1000000000; ns 0; device %llu; inode "
                        "%llu; N 400; F 1000000000;\r\n",
                        static_cast<long long>(info.st_size),
                        static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino)),
  };
  for (const std::string& oldForm : oldForms) {
    SCOPED_TRACE(oldForm);
    LoadOnce(files);
    PoisonCache(files.cache);
    WriteText(files.check, oldForm);
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_NE(Raw(array, 200), 5.0);
    std::string signature;
    ASSERT_TRUE(MakeCacheSignature(files.input, 400, 1e9, signature));
    EXPECT_EQ(ReadText(files.check), signature + "\r\n");
  }
}

// A file copied over the emitter file with its times kept (cp -p: written
// in place, or removed first so that the copy may get the freed inode)
// has the size, write time and perhaps inode of the one the cache was
// made from: only its change time tells it. Its pattern is computed again.
TEST(PatternCache, AFileCopiedOverWithItsTimeKeptIsComputedAfresh) {
  for (const bool removedFirst : {false, true}) {
    SCOPED_TRACE(removedFirst ? "rm, then cp -p" : "cp -p over it");
    CacheFiles files(removedFirst ? "cache_cp_after_rm" : "cache_cp_over");
    const std::string original = files.input + ".orig";
    WriteText(original, ArrayText(400));
    SetWriteTimeNs(original, 1000000000, 123456789);
    const std::string copy = "cp -p '" + original + "' '" + files.input + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    LoadOnce(files);
    ASSERT_TRUE(Exists(files.check));
    PoisonCache(files.cache);
    struct stat before {};
    ASSERT_EQ(stat(files.input.c_str(), &before), 0);
    struct stat after {};
    // The change time moves at the clock's own steps: copied again until
    // it did (a bounded wait).
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (removedFirst) {
        ASSERT_EQ(std::remove(files.input.c_str()), 0);
      }
      ASSERT_EQ(std::system(copy.c_str()), 0);
      ASSERT_EQ(stat(files.input.c_str(), &after), 0);
      if (after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
          after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
        break;
      usleep(10000);
    }
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_size, before.st_size);
    if (!removedFirst) {
      ASSERT_EQ(after.st_ino, before.st_ino);
    }
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_NE(Raw(array, 200), 5.0);
    EXPECT_NEAR(Raw(array, 200), FreshRaw(files.input), 1e-9);
    // The check file is written anew for the copy.
    std::string signature;
    ASSERT_TRUE(MakeCacheSignature(files.input, 400, 1e9, signature));
    EXPECT_EQ(ReadText(files.check), signature + "\r\n");
  }
}

TEST(PatternResult, CacheSignatureText) {
  const std::string path = Scratch("signature.dat");
  WriteText(path, std::string(123, 'x'));
  SetWriteTime(path, 1000000000);
  std::string signature;
  ASSERT_TRUE(MakeCacheSignature(path, 400, 1.5e9, signature));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(signature, "KORLOBE cache v3; size 123; mtime 1000000000; ns 0; ctime " +
                           std::to_string(info.st_ctim.tv_sec) + "; cns " +
                           std::to_string(info.st_ctim.tv_nsec) + "; device " +
                           std::to_string(info.st_dev) + "; inode " + std::to_string(info.st_ino) +
                           "; N 400; F 1500000000;");
  EXPECT_FALSE(MakeCacheSignature(Scratch("no_such_signature.dat"), 400, 1e9, signature));
}

}  // namespace

// A cache row with a value no computation gives ("nan", "inf") is read like
// a broken row: the pattern is recomputed from the emitter file, and the
// cache written anew.
TEST(PatternCache, ACacheWithNonFiniteValuesIsRecomputed) {
  for (const char* bad : {"nan\t1\t1\t0", "0\tnan\t1\t0", "0\t1\t1\tnan", "0\tinf\t1\t0"}) {
    SCOPED_TRACE(bad);
    CacheFiles files("cache_nan");
    WriteText(files.input, ArrayText(400));
    LoadOnce(files);
    std::vector<std::string> lines = Lines(files.cache);
    const std::string goodRow = lines[200];
    lines[200] = bad;
    WriteLines(files.cache, lines);
    c2DArray array;
    array.LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    EXPECT_DOUBLE_EQ(Raw(array, 200), FreshRaw(files.input));
    EXPECT_EQ(Lines(files.cache)[200], goodRow);
  }
}

// A cache whose every amplitude is 0 (and one whose largest is below the
// smallest normal double) beside a valid check file is no pattern of the
// array: recomputed and written anew at the next start, not "identically
// zero" at every start.
TEST(PatternCache, AnAllZeroCacheIsRecomputed) {
  for (const char* raw : {"0", "1e-310"}) {
    SCOPED_TRACE(raw);
    CacheFiles files("cache_zero");
    WriteText(files.input, ArrayText(400));
    LoadOnce(files);
    std::vector<std::string> lines = Lines(files.cache);
    const std::string goodRow = lines[200];
    for (std::string& line : lines) {
      if (line.empty()) continue;
      std::vector<std::string> fields;
      size_t start = 0;
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
      fields.push_back(line.substr(start));
      ASSERT_EQ(fields.size(), 4u) << line;
      line = fields[0] + "\t" + raw + "\t" + raw + "\t" + fields[3];
    }
    WriteLines(files.cache, lines);
    // The first start computes; the second reads the cache it wrote, whose
    // values have the six digits of "%lg".
    const double fresh = FreshRaw(files.input);
    for (int start = 0; start < 2; ++start) {
      c2DArray array;
      array.LoadComputeWrite(files.input, files.base);
      ASSERT_FALSE(array.HasError()) << start << ": " << array.GetErrorText();
      EXPECT_NEAR(Raw(array, 200), fresh, 1e-5 * fresh) << start;
      EXPECT_EQ(Lines(files.cache)[200], goodRow) << start;
    }
  }
}

// A reload builds the new arrays before the old ones go: the files the new
// arrays wrote under the same names stay, only a file an array still owns
// is removed with it.
TEST(PatternCache, AnArrayRemovesOnlyTheFilesItStillOwns) {
  for (int count : {8, 401}) {
    SCOPED_TRACE(count);
    CacheFiles files("cache_owner_" + std::to_string(count));
    WriteText(files.input, ArrayText(count));
    auto older = std::make_unique<c2DArray>();
    older->LoadComputeWrite(files.input, files.base);
    ASSERT_FALSE(older->HasError()) << older->GetErrorText();
    {
      c2DArray newer;
      newer.LoadComputeWrite(files.input, files.base);
      ASSERT_FALSE(newer.HasError()) << newer.GetErrorText();
      older.reset();
      EXPECT_TRUE(Exists(files.base + "1"));
      EXPECT_TRUE(Exists(files.cache));
    }
    EXPECT_FALSE(Exists(files.base + "1"));
    EXPECT_EQ(Exists(files.cache), count >= 400);
  }
}

namespace {

bool IsRegular(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Links planted at the result, cache and check names, one of them to the
// emitter file being read: each name gets a file of its own, and no file a
// link named is changed.
TEST(PatternFiles, LinksAtTheOutputNamesAreReplacedNotFollowed) {
  for (int count : {8, 400}) {
    SCOPED_TRACE(count);
    CacheFiles files("planted_" + std::to_string(count));
    const std::string result = files.base + "1";
    const std::string other = Scratch("planted_other.txt");
    const std::string text = ArrayText(count);
    WriteText(files.input, text);
    WriteText(other, "someone else's");
    std::remove(result.c_str());
    ASSERT_EQ(symlink(files.input.c_str(), files.cache.c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), result.c_str()), 0);
    ASSERT_EQ(symlink(other.c_str(), files.check.c_str()), 0);
    {
      c2DArray array;
      array.LoadComputeWrite(files.input, files.base);
      ASSERT_FALSE(array.HasError()) << array.GetErrorText();
      EXPECT_TRUE(IsRegular(files.cache));
      EXPECT_TRUE(IsRegular(result));
      EXPECT_EQ(ReadText(files.input), text);
      EXPECT_EQ(ReadText(other), "someone else's");
    }
    EXPECT_EQ(IsRegular(files.check), count >= 400);
    EXPECT_EQ(ReadText(files.input), text);
    EXPECT_EQ(ReadText(other), "someone else's");
  }
}

// The emitter file replaced (a copy renamed over it) while its pattern is
// computed: the pattern of the bytes read is not kept under the new file's
// signature, and the next load computes the new file.
TEST(PatternCache, AFileReplacedWhileComputedKeepsNoCache) {
  CacheFiles files("cache_replaced");
  WriteText(files.input, ArrayText(400));
  std::vector<TestEmitter> steered;
  for (int i = 0; i < 400; ++i) {
    TestEmitter e;
    e.xMm = i;
    e.phaseDegrees = 45.0 * i;
    steered.push_back(e);
  }
  c2DArray array;
  array.OpenInput(files.input);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  WriteText(files.input + ".new", DatText(1.0, steered));
  ASSERT_EQ(std::rename((files.input + ".new").c_str(), files.input.c_str()), 0);
  array.ComputePattern();
  array.SetOutputName(files.base);
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_FALSE(Exists(files.check));
  c2DArray next;
  next.LoadComputeWrite(files.input, files.base);
  ASSERT_FALSE(next.HasError()) << next.GetErrorText();
  const double fresh = FreshRaw(files.input);
  EXPECT_NE(Raw(array, 200), fresh);  // the two files' patterns differ here
  EXPECT_DOUBLE_EQ(Raw(next, 200), fresh);
}

// A FIFO or a folder at the result name is refused: no error, the pattern
// stands and the failure is told with its reason, the cache is written; at
// the cache name it is passed over without a word (the cache only saves
// time). Either stays.
TEST(PatternFiles, AnOutputNameHoldingNoFileIsRefused) {
  struct Case {
    bool resultName;  // else the cache name
    bool fifo;        // else a folder
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resultName ? "result" : "cache") + (c.fifo ? " fifo" : " folder"));
    CacheFiles files("planted_special");
    const std::string result = files.base + "1";
    std::remove(result.c_str());
    WriteText(files.input, ArrayText(8));
    const std::string name = c.resultName ? result : files.cache;
    ASSERT_EQ(c.fifo ? mkfifo(name.c_str(), 0600) : mkdir(name.c_str(), 0700), 0);
    {
      c2DArray array;
      array.LoadComputeWrite(files.input, files.base);
      EXPECT_FALSE(array.HasError()) << array.GetErrorText();
      EXPECT_EQ(array.GetAngleCount(), 400);
      if (c.resultName) {
        EXPECT_EQ(array.GetFileFailureText(),
                  "Error when open output data file " + name + ": not a regular file");
        EXPECT_TRUE(IsRegular(files.cache));
      } else {
        EXPECT_EQ(array.GetFileFailureText(), "");
        EXPECT_TRUE(IsRegular(result));
      }
    }
    struct stat info {};
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(c.fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    c.fifo ? unlink(name.c_str()) : rmdir(name.c_str());
  }
}

}  // namespace

namespace {

// Two windows on one list, each with its own array on the emitter file: the
// one that goes removes the files it wrote last; the other, still showing
// the pattern, writes them again at its next check.
TEST(PatternFiles, RemovedFilesOfAShownPatternAreWrittenAgain) {
  for (int count : {8, 401}) {
    SCOPED_TRACE(count);
    CacheFiles files("shown_twice_" + std::to_string(count));
    const std::string result = files.base + "1";
    WriteText(files.input, ArrayText(count));
    {
      c2DArray shown;
      shown.LoadComputeWrite(files.input, files.base);
      ASSERT_FALSE(shown.HasError()) << shown.GetErrorText();
      const std::string resultText = ReadText(result);
      const std::string cacheText = ReadText(files.cache);
      {
        c2DArray closed;
        closed.LoadComputeWrite(files.input, files.base);
        ASSERT_FALSE(closed.HasError()) << closed.GetErrorText();
      }
      ASSERT_FALSE(Exists(result));
      if (count < 400) {
        ASSERT_FALSE(Exists(files.cache));
      } else {
        std::remove(files.cache.c_str());  // removed by hand
      }
      shown.RestoreRemovedFiles();
      ASSERT_FALSE(shown.HasError()) << shown.GetErrorText();
      EXPECT_EQ(ReadText(result), resultText);
      EXPECT_EQ(ReadText(files.cache), cacheText);
    }
    EXPECT_FALSE(Exists(result));
  }
}

}  // namespace

namespace {

// An emitter file whose name is long enough for the file itself but not
// for the result and cache names beside it (a name has at most 255 bytes):
// the pattern is computed and shown all the same, without those files.
TEST(PatternFiles, ALongInputNameWithoutRoomForTheResultNameIsComputed) {
  for (int count : {8, 400}) {
    for (size_t length : {size_t{244}, size_t{246}, size_t{250}, size_t{255}}) {
      SCOPED_TRACE(std::to_string(count) + " emitters, " + std::to_string(length));
      const std::string folder = Scratch("long_names");
      std::filesystem::create_directories(folder);
      const std::string input = folder + "/" + std::string(length - 4, 'n') + ".DAT";
      WriteText(input, ArrayText(count));
      const std::string shortName = folder + "/short.DAT";
      WriteText(shortName, ArrayText(count));
      c2DArray expected;
      expected.LoadComputeWrite(shortName, shortName + "~~tempDia");
      ASSERT_FALSE(expected.HasError()) << expected.GetErrorText();
      const std::string result = input + "~~tempDia1";
      std::remove(result.c_str());
      c2DArray array;
      array.LoadComputeWrite(input, input + "~~tempDia");
      ASSERT_FALSE(array.HasError()) << array.GetErrorText();
      EXPECT_DOUBLE_EQ(Raw(array, 200), Raw(expected, 200));
      EXPECT_EQ(array.GetKnd(), expected.GetKnd());
      // Up to 245 bytes the result name fits.
      EXPECT_EQ(Exists(result), length + 10 <= 255);
    }
  }
}

}  // namespace

namespace {

// The temporaries that a run killed while writing the result, cache or
// check file left go when the pattern is written; a user's files that look
// alike stay.
TEST(PatternFiles, LeftoverTemporariesOfItsFilesGoWhenItWrites) {
  const std::string folder = Scratch("leftover_temporaries");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string input = folder + "/ula.DAT";
  WriteText(input, ArrayText(400));  // 400 emitters keep a cache and its check file
  const std::string mark = platform::kTemporaryMark;
  const std::vector<std::string> ours = {input + "~~tempDia1" + mark + "Ab12Cd",
                                         input + "_Temp1" + mark + "Cd34Ef",
                                         input + "_Temp1.chk" + mark + "Gh56Ij"};
  const std::vector<std::string> theirs = {
      input + "~~tempDia1.tmpbackup", input + "_Temp1.tmp-copy1", input + "~~tempDia1.tmpA1b2C3",
      input + "~~tempDia1" + mark + "Ab12C", input + "~~tempDia0" + mark + "-copy1"};
  for (const std::vector<std::string>* names : {&ours, &theirs}) {
    for (const std::string& name : *names) {
      WriteText(name, "half a file");
      const time_t then = std::time(nullptr) - 60;
      const timespec times[2] = {{then, 0}, {then, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
    }
  }
  c2DArray array;
  array.LoadComputeWrite(input, input + "~~tempDia");
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  ASSERT_TRUE(Exists(input + "~~tempDia1"));
  for (const std::string& name : ours) EXPECT_FALSE(Exists(name)) << name;
  for (const std::string& name : theirs) EXPECT_TRUE(Exists(name)) << name;
}

}  // namespace
