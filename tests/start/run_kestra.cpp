// Running kestra in the tests (see run_kestra.h).
#include "run_kestra.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace start_test {

std::string Quoted(const std::string& word) {
  std::string result = "'";
  for (char c : word) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

RunResult RunKestra(const TestDirectory& dir, const std::vector<std::string>& arguments,
                    const std::string& environment) {
  std::string command = "cd " + Quoted(dir.path.string()) + " && XDG_CONFIG_HOME=" + Quoted(dir / "xdg") +
                        " " + environment + " " + Quoted(std::string(KESTRA_PROGRAM_DIR) + "/kestra");
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " > " + Quoted(dir / "run.out") + " 2> " + Quoted(dir / "run.err") + " < /dev/null";
  const int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = dir.Read("run.out");
  result.err = dir.Read("run.err");
  return result;
}

RunResult RunProbe(const TestDirectory& dir, const std::string& mode, const std::string& script,
                   const std::vector<std::string>& extra_arguments) {
  std::vector<std::string> arguments = {"--headless", "--script", dir.Write("test.keys", script),
                                        "--snapshots", dir.path.string()};
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  arguments.insert(arguments.end(), {"--", START_PROBE, mode});
  return RunKestra(dir, arguments);
}

bool ReadPng(const std::string& path, machine::Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  for (size_t i = 0; i < frame.pixels.size(); ++i)
    frame.pixels[i] = (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
  return true;
}

}  // namespace start_test
