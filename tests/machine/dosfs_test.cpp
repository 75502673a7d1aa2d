// DOS paths on the host: resolution of good and hostile names, 8.3 names,
// wildcards, directory search, current directories, and the drive tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "temp_drive.h"

namespace {

using kestra_test::TempDrive;
using machine::HostPath;

// Fixture tree for the path tests. The names are in mixed case on purpose, so a DOS name can be
// found only by matching without regard to case, and a resolved path has to come back in the
// spelling of the host.
class DosPaths : public TempDrive {
 protected:
  void SetUp() override {
    // The base set-up runs first because the lines below build the tree under root.path.
    TempDrive::SetUp();
    MakeFile("Jobs/Plant.kpj");
    MakeFile("Jobs/Sub/deep.crv");
    MakeFile("kestra1");
    MakeFile("LongFileName.Text");
    std::filesystem::create_directories(root.path / "empty");
  }
};

TEST_F(DosPaths, ResolvesGoodAndHostileNames) {
  struct Case {
    std::string_view dos_path;
    int error;
    // Compared by plain joining with the root, so it starts with a slash, and the drive's root
    // itself is the empty string.
    const char* host_relative;  // expected host path under the root (error 0)
    bool exists;
  };
  // An existing file keeps its host spelling, while a name not found is upper-cased and cut to
  // 8.3, as averylongname.kpjx becomes AVERYLON.KPJ, and still gives error 0 with exists false.
  // KESTRA1.EXE finds the host file kestra1, which has no extension. The row with the embedded
  // zero gives its length, 10 + 1 + 4 = 15, because a string_view made from a bare literal would
  // stop at the zero and never pass on the tail.
  const Case cases[] = {
      {"C:\\JOBS\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"c:\\jobs\\plant.kpj", 0, "/Jobs/Plant.kpj", true},
      {"JOBS\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"C:/Jobs/Plant.kpj", 0, "/Jobs/Plant.kpj", true},
      {"C:\\JOBS\\\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"C:\\JOBS\\.\\SUB\\..\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"C:\\JOBS\\new.kpj", 0, "/Jobs/NEW.KPJ", false},
      {"C:\\JOBS\\averylongname.kpjx", 0, "/Jobs/AVERYLON.KPJ", false},
      {"C:\\LONGFILENAME.TEXT", 0, "/LongFileName.Text", true},
      {"C:\\LONGFILE.TEX", 0, "/LongFileName.Text", true},
      {"C:\\KESTRA1.EXE", 0, "/kestra1", true},
      {"C:\\KESTRA1", 0, "/kestra1", true},
      {"C:\\", 0, "", true},
      {"C:", 0, "", true},
      {std::string_view("KESTRA.OPT\0junk", 15), 0, "/KESTRA.OPT", false},
      // ".." never climbs above the drive's root.
      {"C:\\..\\..\\etc\\passwd", machine::kDosPathNotFound, "", false},
      {"C:\\..\\..\\JOBS\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"..\\..\\..\\JOBS\\PLANT.KPJ", 0, "/Jobs/Plant.kpj", true},
      {"C:\\JOBS\\..\\..\\..\\JOBS\\SUB\\DEEP.CRV", 0, "/Jobs/Sub/deep.crv", true},
      {"C:\\NOWHERE\\PLANT.KPJ", machine::kDosPathNotFound, "", false},
      {"C:\\JOBS\\PLANT.KPJ\\X", machine::kDosPathNotFound, "", false},
      {"C:\\JOBS\\P*.KPJ", machine::kDosPathNotFound, "", false},
      {"C:\\JOBS\\A?B", machine::kDosPathNotFound, "", false},
      {"C:\\JOBS\\A|B", machine::kDosPathNotFound, "", false},
      {"C:\\JOBS\\A<B", machine::kDosPathNotFound, "", false},
      {"C:\\...\\X", machine::kDosPathNotFound, "", false},
      {"C:\\.HIDDEN", machine::kDosPathNotFound, "", false},
      {"C:\\A\tB", machine::kDosPathNotFound, "", false},
      {"D:\\PLANT.KPJ", machine::kDosDriveNotReady, "", false},
      {"1:\\PLANT.KPJ", machine::kDosInvalidDrive, "", false},
  };
  for (const Case& c : cases) {
    HostPath host = machine::ResolveDosPath(c.dos_path);
    EXPECT_EQ(host.error, c.error) << c.dos_path;
    // In the rows that expect an error, the path and exists columns are only fillers and are not
    // compared.
    if (c.error == 0) {
      EXPECT_EQ(host.path, root.path.string() + c.host_relative) << c.dos_path;
      EXPECT_EQ(host.exists, c.exists) << c.dos_path;
    }
  }
}

// What counts is where a link leads. The relative link to Jobs resolves like a directory, while
// links to targets outside the root are refused with access denied, even when the target does not
// exist.
TEST_F(DosPaths, SymbolicLinksStayInsideTheDrive) {
  ASSERT_EQ(symlink("/etc", (root.path / "outside").c_str()), 0);
  ASSERT_EQ(symlink("/etc/passwd", (root.path / "passwd").c_str()), 0);
  ASSERT_EQ(symlink("Jobs", (root.path / "inside").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent/target", (root.path / "dangling").c_str()), 0);
  EXPECT_EQ(machine::ResolveDosPath("C:\\OUTSIDE\\PASSWD").error, machine::kDosAccessDenied);
  EXPECT_EQ(machine::ResolveDosPath("C:\\PASSWD").error, machine::kDosAccessDenied);
  EXPECT_EQ(machine::ResolveDosPath("C:\\DANGLING").error, machine::kDosAccessDenied);
  HostPath inside = machine::ResolveDosPath("C:\\INSIDE\\PLANT.KPJ");
  EXPECT_EQ(inside.error, 0);
  EXPECT_TRUE(inside.exists);
  // Directory listings do not show links that lead out either.
  std::string name;
  std::vector<std::string> found;
  // Attribute 0x10 lets directories into the listing; without it EMPTY, INSIDE and JOBS would be
  // absent.
  for (int code = machine::FindFirst("C:\\*.*", 0x10, name); code == 0; code = machine::FindNext(name))
    found.push_back(name);
  // The names come in sorted order and in 8.3 form. KESTRA1 has no dot and still matches *.*, and
  // the three links that lead out are left out.
  EXPECT_EQ(found, (std::vector<std::string>{"EMPTY", "INSIDE", "JOBS", "KESTRA1", "LONGFILE.TEX"}));
}

TEST(DosNames, ShortNames) {
  // The base name ends at the first dot and the extension at the next, so a.b.c gives A.B. A dot
  // with nothing after it is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"plant.kpj", "PLANT.KPJ"},   {"plant.kpjx", "PLANT.KPJ"}, {"averylongname", "AVERYLON"},
      {"a.b.c", "A.B"},             {"name.", "NAME"},           {"kestra1", "KESTRA1"},
      {"LongFileName.Text", "LONGFILE.TEX"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(machine::DosShortName(name), expected) << name;
}

TEST(DosNames, WildcardsMatchAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Base name and extension are matched separately. A star takes the rest of its part, so the T in
  // P*T is ignored and PXXX matches. A question mark may stand for no character at the end of a
  // part, as in PLANT?, but not inside it: in PL?NT it takes the N of PLNT, and the next N then
  // meets T. Patterns are also cut to 8.3, so PLANTXYZW matches PLANTXYZ.
  const Case cases[] = {
      {"*.KPJ", "PLANT.KPJ", true},      {"*.kpj", "plant.kpj", true},       {"*.KPJ", "PLANT.CRV", false},
      {"*.*", "PLANT.KPJ", true},        {"*.*", "KESTRA1", true},           {"*", "KESTRA1", true},
      {"*", "PLANT.KPJ", false},         {"PL?NT.*", "PLANT.KPJ", true},     {"PL?NT.*", "PLNT.KPJ", false},
      {"PLANT?.KPJ", "PLANT.KPJ", true}, {"PLANT??.KP?", "PLANT.KP", true},  {"P*T.KPJ", "PXXX.KPJ", true},
      {"P*T.KPJ", "QLANT.KPJ", false},   {"????????.???", "ABCDEFGH.IJK", true}, {"?.KPJ", "AB.KPJ", false},
      {"PLANT.K*", "PLANT.KPJ", true},   {"PLANT", "PLANT.KPJ", false},      {"PLANTXYZW.KPJ", "PLANTXYZ.KPJ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(machine::DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(DosPaths, FindFirstAndNextListMatchingNames) {
  MakeFile("Jobs/Other.KPJ");
  MakeFile("Jobs/notes.txt");
  std::string name;
  std::vector<std::string> found;
  // FindNext takes no pattern: it continues the search that the last FindFirst began, so the two
  // calls must not be interleaved with another search.
  for (int code = machine::FindFirst("C:\\JOBS\\*.KPJ", 0, name); code == 0; code = machine::FindNext(name))
    found.push_back(name);
  EXPECT_EQ(found, (std::vector<std::string>{"OTHER.KPJ", "PLANT.KPJ"}));
  // A search that has run out keeps answering with the same code when it is asked again.
  EXPECT_EQ(machine::FindNext(name), machine::kDosNoMoreFiles);
  // Directories only with attribute 0x10.
  EXPECT_EQ(machine::FindFirst("C:\\JOBS\\SUB", 0, name), machine::kDosFileNotFound);
  EXPECT_EQ(machine::FindFirst("C:\\JOBS\\SUB", 0x10, name), 0);
  EXPECT_EQ(name, "SUB");
  // No match on the first call is "file not found"; "no more files" comes from FindNext. A missing
  // directory and an unmapped drive each have their own code.
  EXPECT_EQ(machine::FindFirst("C:\\JOBS\\*.XYZ", 0, name), machine::kDosFileNotFound);
  EXPECT_EQ(machine::FindFirst("C:\\NOWHERE\\*.*", 0, name), machine::kDosPathNotFound);
  EXPECT_EQ(machine::FindFirst("Q:\\*.*", 0, name), machine::kDosDriveNotReady);
}

TEST_F(DosPaths, CurrentDirectoryIsKeptPerDriveInTheDosForm) {
  std::string directory;
  EXPECT_EQ(machine::ChangeDirectory("c:\\jobs\\sub"), 0);
  // Drive numbers here are 0 for the current drive, 1 for A, 3 for C.
  EXPECT_EQ(machine::GetCurrentDirectory(0, directory), 0);
  // The result has no drive letter and no leading backslash, so the root is reported as an empty
  // string.
  EXPECT_EQ(directory, "JOBS\\SUB");
  EXPECT_EQ(machine::ResolveDosPath("DEEP.CRV").path, root.path.string() + "/Jobs/Sub/deep.crv");
  EXPECT_EQ(machine::ResolveDosPath("..\\PLANT.KPJ").path, root.path.string() + "/Jobs/Plant.kpj");
  EXPECT_EQ(machine::ChangeDirectory(".."), 0);
  EXPECT_EQ(machine::GetCurrentDirectory(3, directory), 0);
  EXPECT_EQ(directory, "JOBS");
  EXPECT_EQ(machine::ChangeDirectory("C:\\JOBS\\PLANT.KPJ"), machine::kDosPathNotFound);
  EXPECT_EQ(machine::ChangeDirectory("C:\\NOWHERE"), machine::kDosPathNotFound);
  EXPECT_EQ(machine::ChangeDirectory("\\"), 0);
  EXPECT_EQ(machine::GetCurrentDirectory(0, directory), 0);
  EXPECT_EQ(directory, "");
  // Drive 4 is D, which this test does not map.
  EXPECT_EQ(machine::GetCurrentDirectory(4, directory), machine::kDosInvalidDrive);
}

TEST_F(DosPaths, DeleteRenameAndMakeDirectory) {
  EXPECT_EQ(machine::DeleteFile("C:\\JOBS\\PLANT.KPJ"), 0);
  EXPECT_FALSE(std::filesystem::exists(root.path / "Jobs/Plant.kpj"));
  EXPECT_EQ(machine::DeleteFile("C:\\JOBS\\PLANT.KPJ"), machine::kDosFileNotFound);
  // DeleteFile refuses a directory instead of removing it.
  EXPECT_EQ(machine::DeleteFile("C:\\JOBS"), machine::kDosAccessDenied);
  EXPECT_EQ(machine::DeleteFile("C:\\NOWHERE\\X"), machine::kDosPathNotFound);
  EXPECT_EQ(machine::RenameFile("C:\\JOBS\\SUB\\DEEP.CRV", "C:\\JOBS\\moved.crv"), 0);
  // The new name is written in upper case, which matters on a host whose file names are
  // case-sensitive.
  EXPECT_TRUE(std::filesystem::exists(root.path / "Jobs/MOVED.CRV"));
  // A rename never replaces an existing file; the target here matches the host file kestra1.
  EXPECT_EQ(machine::RenameFile("C:\\JOBS\\MOVED.CRV", "C:\\KESTRA1"), machine::kDosAccessDenied);
  EXPECT_EQ(machine::RenameFile("C:\\JOBS\\GONE.CRV", "C:\\X.CRV"), machine::kDosFileNotFound);
  std::filesystem::create_directories(root.path / "d");
  machine::MapDrive('D', (root.path / "d").string());
  // The drive letters decide, not the host location: D's directory lies inside C's root, and the
  // move is still refused.
  EXPECT_EQ(machine::RenameFile("C:\\JOBS\\MOVED.CRV", "D:\\MOVED.CRV"), machine::kDosNotSameDevice);
  EXPECT_EQ(machine::MakeDirectory("C:\\newdir"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(root.path / "NEWDIR"));
  EXPECT_EQ(machine::MakeDirectory("C:\\NEWDIR"), machine::kDosAccessDenied);
}

TEST_F(DosPaths, DrivesAndFreeSpace) {
  // CurrentDrive counts from 0 for A, so C is 2, while DriveReady and FreeBytes count from 1 and
  // keep 0 for the current drive.
  EXPECT_EQ(machine::CurrentDrive(), 2);
  EXPECT_TRUE(machine::DriveMapped('C'));
  EXPECT_FALSE(machine::DriveMapped('A'));
  // '[' is the character right after 'Z', the first one past the valid letters.
  EXPECT_FALSE(machine::DriveMapped('['));
  // Drive 0 is A, which is not mapped, so the change is refused and the current drive stays C.
  EXPECT_FALSE(machine::SetCurrentDrive(0));
  EXPECT_EQ(machine::CurrentDrive(), 2);
  EXPECT_TRUE(machine::DriveReady(0));
  EXPECT_TRUE(machine::DriveReady(3));
  EXPECT_FALSE(machine::DriveReady(1));
  // Z is 26, so 27 is the first number out of range.
  EXPECT_FALSE(machine::DriveReady(27));
  int64_t free_bytes = machine::FreeBytes(0);
  EXPECT_GT(free_bytes, 0);
  // The result must fit a signed 32-bit number, however much room the host disk has.
  EXPECT_LE(free_bytes, 2147483647);
  EXPECT_EQ(machine::FreeBytes(1), -1);
  // A drive whose directory has gone is mapped but not ready.
  machine::MapDrive('E', (root.path / "gone").string());
  // Mapping a drive does not need its directory to exist; readiness is what reports the missing
  // one, and resolving a path on the drive fails the same way.
  EXPECT_TRUE(machine::DriveMapped('E'));
  EXPECT_FALSE(machine::DriveReady(5));
  EXPECT_EQ(machine::ResolveDosPath("E:\\X").error, machine::kDosDriveNotReady);
  EXPECT_EQ(machine::DriveRoot('c'), root.path.string());
}

}  // namespace
