// Running kestra in the tests (see run_kestra.h).
#include "run_kestra.h"

#include <png.h>

namespace start_test {

// Starts kestra for the tests and loads pictures for comparison. RunProbe writes the script,
// builds the arguments and goes through RunKestra, while ReadPng works on its own.
RunResult RunKestra(const TestDirectory& dir, const std::vector<std::string>& arguments,
                    const std::string& environment) {
  return kestra_test::RunKestra(dir.path, arguments, environment);
}

RunResult RunProbe(const TestDirectory& dir, const std::string& mode, const std::string& script,
                   const std::vector<std::string>& extra_arguments) {
  std::vector<std::string> arguments = {"--headless", "--script", dir.Write("test.keys", script),
                                        "--snapshots", dir.path.string()};
  // Extra arguments go in before "--", since what follows it is the probe's own command line.
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  arguments.insert(arguments.end(), {"--", START_PROBE, mode});
  return RunKestra(dir, arguments);
}

bool ReadPng(const std::string& path, machine::Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which depends on it: RGB takes three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  // The frame is first touched here, so a failed read leaves it unchanged.
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  // Bytes 18, 52, 86 become 0x123456.
  for (size_t i = 0; i < frame.pixels.size(); ++i)
    frame.pixels[i] = (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
  return true;
}

}  // namespace start_test
