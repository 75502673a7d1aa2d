// The two picture programs as processes: KESTRA4P reads the screen its parent
// drew in the shared machine memory, and what it writes is read by ImageMagick
// and Pillow; its exit codes on a bad path and a full disk; KESTRAV's start
// message, its own console host, pictures shown under the headless host, and
// the line that says why a file cannot be shown.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <cerrno>
#include <cstdio>
#include <string>

#include "picture_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/png_snapshot.h"

namespace {

using picture_test::TempDirectory;

struct Outcome {
  int exit_code = -1;
  std::string output;
};

// Runs a command line through the shell, the console connection removed.
Outcome RunCommand(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen(("env -u KESTRA_CONSOLE_FD " + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), got);
  int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

bool ToolPresent(const std::string& check) { return RunCommand(check + " >/dev/null").exit_code == 0; }

std::string Program(const char* name) { return std::string(KESTRA_PROGRAM_DIR) + "/" + name; }

// A shared machine memory as a parent program holds it, with drive C: on
// `directory`; the child started by Capture maps the same block.
class SharedMachine {
 public:
  explicit SharedMachine(const std::filesystem::path& directory) {
    fd_ = machine::CreateSharedMemory();
    machine::MapDrive('C', directory.string());
    machine::SetCurrentDrive(2);
  }
  ~SharedMachine() {
    if (fd_ >= 0) close(fd_);
    machine::ResetMemoryForTesting();
  }
  bool Ready() const { return fd_ >= 0; }
  Outcome Capture(const std::string& arguments) const {
    return RunCommand("env KESTRA_MACHINE_FD=" + std::to_string(fd_) + " " + Program("kestra4p") + " " + arguments);
  }

 private:
  int fd_ = -1;
};

// A screen drawn with the machine's graphics primitives over the test pattern.
void DrawGraph() {
  machine::SetVideoMode(machine::kModeGraphics);
  picture_test::DrawTestScreen(machine::Memory().video);
  machine::DrawRectangle(50, 30, 590, 420, 14, false);
  machine::DrawPatternLine(50, 420, 590, 30, 10, 0xF0F0);
  machine::DrawCircle(320, 240, 60, 13);
  machine::DrawRectangle(100, 350, 140, 380, 4, true);
}

TEST(CaptureProgram, PictureIsReadByImageMagickAndPillow) {
  TempDirectory directory;
  SharedMachine shared(directory.path);
  ASSERT_TRUE(shared.Ready());
  DrawGraph();
  const machine::VideoState& video = machine::Memory().video;
  const uint32_t changes = video.change_counter;
  Outcome outcome = shared.Capture("'C:\\SHOT.PCX' ignored-second-argument");
  ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
  EXPECT_EQ(outcome.output, "") << "the capture program shows nothing";
  EXPECT_EQ(video.mode, machine::kModeGraphics);
  EXPECT_EQ(video.change_counter, changes);
  const std::filesystem::path file = directory.path / "SHOT.PCX";
  ASSERT_TRUE(std::filesystem::exists(file));

  // Expected colour of every pixel: the DAC register of its colour, 8 bits.
  std::string expected_rgb;
  for (uint8_t pixel : video.pixels)
    for (int c = 0; c < 3; ++c) expected_rgb.push_back(static_cast<char>(video.dac[pixel][c] << 2));

  bool any_client = false;
  if (ToolPresent("identify -version")) {
    any_client = true;
    Outcome size = RunCommand("identify -format '%w %h %k' " + file.string());
    EXPECT_EQ(size.output, "640 480 16");
    Outcome rgb = RunCommand("convert " + file.string() + " -depth 8 rgb:- 2>/dev/null");
    EXPECT_EQ(rgb.output.size(), expected_rgb.size());
    EXPECT_TRUE(rgb.output == expected_rgb) << "ImageMagick reads other pixels or colours";
  } else {
    std::printf("ImageMagick (identify, convert) is not installed: its check is skipped\n");
  }
  if (ToolPresent("/usr/bin/python3 -c 'import PIL'")) {
    any_client = true;
    const std::filesystem::path indexes = directory.path / "pillow.idx";
    const std::filesystem::path palette = directory.path / "pillow.pal";
    Outcome pillow = RunCommand("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                         "print(im.size[0], im.size[1], im.mode); open(sys.argv[2], 'wb').write(im.tobytes()); "
                         "open(sys.argv[3], 'wb').write(bytes(im.getpalette()[:48]))\" " +
                         file.string() + " " + indexes.string() + " " + palette.string());
    EXPECT_EQ(pillow.output, "640 480 P\n");
    std::vector<uint8_t> read = picture_test::ReadHostFile(indexes);
    EXPECT_TRUE(read.size() == sizeof video.pixels && std::equal(read.begin(), read.end(), video.pixels))
        << "Pillow reads other pixels";
    std::vector<uint8_t> colours = picture_test::ReadHostFile(palette);
    ASSERT_EQ(colours.size(), 48u);
    for (int k = 0; k < 16; ++k)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(colours[k * 3 + c], video.dac[k][c] << 2) << k;
  } else {
    std::printf("Pillow (python3-pil) is not installed: its check is skipped\n");
  }
  if (!any_client) GTEST_SKIP() << "neither ImageMagick nor Pillow is installed";
}

TEST(CaptureProgram, BadPathAndNoArgumentLeaveNoFile) {
  TempDirectory directory;
  SharedMachine shared(directory.path);
  ASSERT_TRUE(shared.Ready());
  DrawGraph();
  EXPECT_EQ(shared.Capture("'C:\\NODIR\\SHOT.PCX'").exit_code, 255);
  EXPECT_EQ(shared.Capture("").exit_code, 255);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path));
}

TEST(CaptureProgram, FullDiskGives252AndNoFile) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs for the full disk needs root";
  TempDirectory directory;
  const std::filesystem::path disk = directory.path / "disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here: " << std::strerror(errno);
  Outcome outcome;
  bool left_behind = true;
  {
    SharedMachine shared(disk);
    if (shared.Ready()) {
      machine::SetVideoMode(machine::kModeGraphics);
      // Noise does not compress: far more than 64 KiB of picture.
      for (size_t i = 0; i < sizeof machine::Memory().video.pixels; ++i)
        machine::Memory().video.pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 28);
      outcome = shared.Capture("'C:\\FULL.PCX'");
      left_behind = !std::filesystem::is_empty(disk);
    }
  }
  umount(disk.c_str());
  EXPECT_EQ(outcome.exit_code, 252) << outcome.output;
  EXPECT_FALSE(left_behind);
}

TEST(Viewer, WithoutArgumentPrintsTheStartMessage) {
  Outcome outcome = RunCommand("env -u KESTRA_MACHINE_FD " + Program("kestrav"));
  EXPECT_EQ(outcome.output,
            "\nERROR: TO RUN THE KESTRA PROGRAM YOU MUST TYPE THE FOLLOWING COMMAND:\n\n\tKESTRA <ENTER>\n");
  EXPECT_EQ(outcome.exit_code, 1);
}

// A picture written in process on drive C: of `directory`; the drawn pixels
// and DAC are left in `pixels` and `dac`.
void WritePicture(const std::filesystem::path& directory, std::vector<uint8_t>& pixels, uint8_t (&dac)[256][3]) {
  machine::ResetMemoryForTesting();
  machine::MapDrive('C', directory.string());
  machine::SetCurrentDrive(2);
  picture_test::DrawTestScreen(machine::Memory().video);
  pixels.assign(machine::Memory().video.pixels, machine::Memory().video.pixels + sizeof machine::Memory().video.pixels);
  std::memcpy(dac, machine::Memory().video.dac, sizeof dac);
  picture::ResetDisplayState();
  picture::SelectDisplayType(18, 0, 0);
  ASSERT_EQ(picture::WriteScreenPcx("C:\\PIC.PCX"), 0);
  machine::ResetMemoryForTesting();
}

TEST(Viewer, ShowsThePictureUnderTheHeadlessHostUntilAKey) {
  TempDirectory directory;
  std::vector<uint8_t> pixels;
  uint8_t dac[256][3];
  WritePicture(directory.path, pixels, dac);
  std::ofstream(directory.path / "view.keys") << "snap shown\nkey Enter\nend 0\n";
  const kestra_test::HostRun viewed = kestra_test::RunKestra(
      directory.path, kestra_test::HeadlessScript("view.keys", ".", {"--", "kestrav", "PIC.PCX"}),
      "env -u KESTRA_MACHINE_FD");
  ASSERT_EQ(viewed.status, 0) << viewed.Log();
  ASSERT_TRUE(std::filesystem::exists(directory.path / "shown.png"));
  // A picture that cannot be shown ends the viewer at once with the result
  // (2, file not found), without waiting for a key.
  std::ofstream(directory.path / "none.keys") << "end 2\n";
  const kestra_test::HostRun missing = kestra_test::RunKestra(
      directory.path, kestra_test::HeadlessScript("none.keys", ".", {"--", "kestrav", "NONE.PCX"}),
      "env -u KESTRA_MACHINE_FD");
  EXPECT_EQ(missing.status, 0) << missing.Log();
  if (!ToolPresent("/usr/bin/python3 -c 'import PIL'")) GTEST_SKIP() << "Pillow is not installed: the snapshot is not compared";
  const std::filesystem::path rgb = directory.path / "shown.rgb";
  Outcome pillow = RunCommand("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                              "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).convert('RGB').tobytes())\" " +
                              (directory.path / "shown.png").string() + " " + rgb.string());
  ASSERT_EQ(pillow.exit_code, 0) << pillow.output;
  // The snapshot shows each pixel in its DAC colour (6 bits widened to 8).
  std::vector<uint8_t> shown = picture_test::ReadHostFile(rgb);
  ASSERT_EQ(shown.size(), pixels.size() * 3);
  size_t wrong = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      uint8_t v = dac[pixels[i]][c];
      if (shown[i * 3 + c] != ((v << 2) | (v >> 4))) ++wrong;
    }
  EXPECT_EQ(wrong, 0u);
}

// A 4-plane picture of one colour (colour 12, shown pure red through the
// header palette) on black; each plane line is one run over the whole line,
// padding bytes included.
std::vector<uint8_t> RedPicture(int width, int height, int bytes_per_line) {
  picture::PcxHeader header;
  header.bits_per_pixel = 1;
  header.planes = 4;
  header.bytes_per_line = static_cast<uint16_t>(bytes_per_line);
  header.x_max = static_cast<uint16_t>(width - 1);
  header.y_max = static_cast<uint16_t>(height - 1);
  header.palette[12 * 3] = 252;
  std::vector<uint8_t> file(picture::kPcxHeaderBytes);
  picture::EncodePcxHeader(header, std::span<uint8_t, picture::kPcxHeaderBytes>(file.data(), file.size()));
  for (int row = 0; row < height; ++row) {
    for (uint8_t plane : {0x00, 0x00, 0xFF, 0xFF}) {  // colour 12: planes 2 and 3
      file.push_back(static_cast<uint8_t>(0xC0 | bytes_per_line));
      file.push_back(plane);
    }
  }
  return file;
}

// Runs the viewer on `file_name` in `directory` under the headless host.
kestra_test::HostRun RunViewer(const std::filesystem::path& directory, const std::string& file_name,
                               const std::string& script) {
  std::ofstream(directory / "view.keys") << script;
  return kestra_test::RunKestra(directory, kestra_test::HeadlessScript("view.keys", ".", {"--", "kestrav", file_name}),
                                "env -u KESTRA_MACHINE_FD");
}

TEST(Viewer, ShowsPicturesOfAnyWidthAndPicturesTooSmallForATrailer) {
  constexpr uint32_t kRed = 0xFF0000;
  struct Case {
    const char* name;
    int width, height, bytes_per_line;
    size_t padding;  // zero bytes after the data (no trailer either way)
  };
  const Case cases[] = {
      {"100 x 60, the last byte half used", 100, 60, 14, 800},
      {"a picture of 368 bytes", 100, 60, 14, 0},
      {"13 x 5", 13, 5, 2, 0},
  };
  for (const Case& c : cases) {
    TempDirectory directory;
    std::vector<uint8_t> file = RedPicture(c.width, c.height, c.bytes_per_line);
    file.resize(file.size() + c.padding, 0);
    picture_test::WriteHostFile(directory.path / "RED.PCX", file);
    const kestra_test::HostRun run = RunViewer(directory.path, "RED.PCX", "snap shown\nkey Enter\nend 0\n");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.Log();
    const kestra_test::SnapshotImage shown = kestra_test::ReadPngSnapshot(directory.path / "shown.png");
    ASSERT_EQ(shown.width, 640) << c.name;
    int wrong = 0;
    for (int y = 0; y <= c.height; ++y)
      for (int x = 0; x < c.width + 8; ++x) {
        const bool inside = x < c.width && y < c.height;
        if ((shown.At(x, y) == kRed) != inside) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST(Viewer, SaysWhyAFileCannotBeShownInTextMode) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.path / "PICS.PCX");
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(3000, 0x41);
  picture_test::WriteHostFile(directory.path / "PHOTO.PCX", png);
  picture_test::WriteHostFile(directory.path / "EMPTY.PCX", {});
  struct Case {
    const char* file;
    int exit_code;
    const char* line;
  };
  const Case cases[] = {
      {"NONE.PCX", 2, "CANNOT SHOW NONE.PCX: FILE NOT FOUND"},
      {"NODIR\\X.PCX", 3, "CANNOT SHOW NODIR\\X.PCX: PATH NOT FOUND"},
      {"PICS.PCX", 5, "CANNOT SHOW PICS.PCX: IT IS A DIRECTORY"},
      {"PHOTO.PCX", 250, "CANNOT SHOW PHOTO.PCX: NOT A PCX PICTURE"},
      {"EMPTY.PCX", 250, "CANNOT SHOW EMPTY.PCX: NOT A PCX PICTURE"},
  };
  for (const Case& c : cases) {
    // The viewer ends at once (no key is waited for), in text mode.
    const kestra_test::HostRun run =
        RunViewer(directory.path, c.file, "end " + std::to_string(c.exit_code) + "\nexpect " + c.line + "\nsnap final\n");
    EXPECT_EQ(run.status, 0) << c.file << "\n" << run.Log();
    EXPECT_NE(run.err.find(std::string("kestrav: ") + c.line + "\n"), std::string::npos) << run.Log();
    EXPECT_TRUE(std::filesystem::exists(directory.path / "final.txt")) << c.file;
    EXPECT_FALSE(std::filesystem::exists(directory.path / "final.png")) << c.file;
  }
}

TEST(Viewer, StartedByHandItRunsUnderItsOwnConsoleHost) {
  TempDirectory directory;
  std::vector<uint8_t> pixels;
  uint8_t dac[256][3];
  WritePicture(directory.path, pixels, dac);
  // Without a display the host it starts says so and ends: the message is
  // the host's, not the viewer's.
  Outcome outcome = RunCommand("env -u KESTRA_MACHINE_FD -u DISPLAY -u WAYLAND_DISPLAY sh -c 'cd " +
                               directory.path.string() + " && " + Program("kestrav") + " PIC.PCX'");
  EXPECT_NE(outcome.exit_code, 0);
  EXPECT_EQ(outcome.output.rfind("kestra:", 0), 0u) << outcome.output;
}

}  // namespace
