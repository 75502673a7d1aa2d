// Serial ports: the COM open string, output through a pseudo-terminal pair
// made by socat, and the clear-to-send time-out when the peer stops reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "machine/machine.h"
#include "temp_drive.h"

namespace {

using kestra_test::TempDrive;

// Checks the serial path from the open string to the bytes on the line. The option parser is
// tested alone; the SerialLine tests start socat, enter one end of its terminal pair in the shared
// port table as COM1 and open the other end as the peer. Opening a channel then applies the
// options, and writing and closing go through that channel. The socat program must be installed,
// and both links must exist before a test opens them.
TEST(SerialOptions, OpenStringFields) {
  struct Case {
    const char* options;
    int error;
    int baud;
    char parity;
    int data_bits;
    int stop_bits;
    int cts_timeout_ms;
  };
  // Empty or absent fields take 300, E, 7, 1 and a time-out of 1000, as ",M,,2" shows. Letters may
  // be in either case. CS without a number means 0, which differs from leaving CS out. Rows with
  // error 64 hold zeros that are not compared.
  const Case cases[] = {
      {"9600,E,7,1,CS65000,DS", 0, 9600, 'E', 7, 1, 65000},
      {"", 0, 300, 'E', 7, 1, 1000},
      {"19200,n,8,2", 0, 19200, 'N', 8, 2, 1000},
      {"1200,O,7,1,CS", 0, 1200, 'O', 7, 1, 0},
      {"2400,S,8,1,cs250,RS,LF", 0, 2400, 'S', 8, 1, 250},
      {",M,,2", 0, 300, 'M', 7, 2, 1000},
      {"9601,E,7,1", 64, 0, 0, 0, 0, 0},
      {"96OO", 64, 0, 0, 0, 0, 0},
      {"9600,X,7,1", 64, 0, 0, 0, 0, 0},
      {"9600,E,9,1", 64, 0, 0, 0, 0, 0},
      {"9600,E,7,3", 64, 0, 0, 0, 0, 0},
      {"9600,E,7,1,CS70000", 64, 0, 0, 0, 0, 0},
      {"9600,E,7,1,CS-5", 64, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh settings for each row, so values from the row before cannot satisfy this one.
    machine::SerialSettings settings;
    EXPECT_EQ(machine::ParseSerialOptions(c.options, settings), c.error) << c.options;
    if (c.error != 0) continue;
    EXPECT_EQ(settings.baud, c.baud) << c.options;
    EXPECT_EQ(settings.parity, c.parity) << c.options;
    EXPECT_EQ(settings.data_bits, c.data_bits) << c.options;
    EXPECT_EQ(settings.stop_bits, c.stop_bits) << c.options;
    EXPECT_EQ(settings.cts_timeout_ms, c.cts_timeout_ms) << c.options;
  }
}

// A socat pseudo-terminal pair: the program's side is COM1, the test reads
// (or stops reading) the peer's side.
class SerialLine : public TempDrive {
 protected:
  void SetUp() override {
    // This resets the machine memory, so it must come before the port table is filled below.
    TempDrive::SetUp();
    program_side = (root.path / "ttyA").string();
    peer_side = (root.path / "ttyB").string();
    socat = fork();
    ASSERT_GE(socat, 0);
    if (socat == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      std::string a = "pty,raw,echo=0,link=" + program_side;
      std::string b = "pty,raw,echo=0,link=" + peer_side;
      // The argument list of execlp must end in a null pointer of type char*, hence the cast.
      execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child here, before it can go on running the
      // tests as a second copy.
      _exit(127);
    }
    // socat makes the links in its own time; wait up to 500 * 10 ms = 5 seconds for both.
    for (int i = 0; i < 500 && !(std::filesystem::exists(program_side) && std::filesystem::exists(peer_side)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(peer_side)) << "socat did not start";
    machine::PortTarget& com = machine::Memory().ports.com[0];
    com.kind = machine::PortKind::kDevice;
    // The path is copied without its terminator, so the zeros written first are what end it.
    std::memset(com.target, 0, sizeof com.target);
    std::memcpy(com.target, program_side.data(), program_side.size());
  }
  void TearDown() override {
    // With -1, after a failed fork, kill would signal every process the user may signal.
    if (socat > 0) {
      kill(socat, SIGTERM);
      // Collects the child so that it does not stay behind as a zombie, and has it gone before the
      // directory is cleaned up.
      waitpid(socat, nullptr, 0);
    }
    TempDrive::TearDown();
  }
  std::string program_side, peer_side;
  pid_t socat = -1;
};

TEST_F(SerialLine, BytesArriveAtThePeerAtTheSettingsOfTheOpenString) {
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
  int peer = open(peer_side.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  machine::Channel channel = machine::OpenChannel("COM1:9600,E,7,1,CS65000,DS");
  EXPECT_EQ(channel.cts_timeout_ms, 65000);
  // Line settings belong to the terminal, not to a descriptor, so a second open of the same side
  // reads what the channel has set.
  int line_fd = open(program_side.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  termios line;
  ASSERT_EQ(tcgetattr(line_fd, &line), 0);
  // A pseudo-terminal keeps the speed, stop bits and flow control it is
  // given; it always reports 8 data bits without parity.
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
  EXPECT_FALSE(line.c_cflag & CSTOPB);
  EXPECT_TRUE(line.c_cflag & CRTSCTS);
  EXPECT_FALSE(line.c_lflag & ICANON);
  close(line_fd);

  const std::string plot = "IN;SP1;PU0,0;PD1000,1000;";
  machine::WriteChannel(channel, plot);
  std::string received;
  char buffer[256];
  // A read may return only part of the text, so collect until the length matches; end of file or
  // an error fails the test.
  while (received.size() < plot.size()) {
    ssize_t got = read(peer, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    received.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_EQ(received, plot);
  machine::CloseChannel(channel);
  close(peer);
}

TEST_F(SerialLine, APeerThatStopsReadingGivesDeviceTimeout) {
  // The peer is opened and never read, so the buffers fill and output stalls.
  int peer = open(peer_side.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  machine::Channel channel = machine::OpenChannel("COM1:9600,N,8,1,CS300");
  // 256 blocks of 64 KB are 16 MB at most, far more than a terminal pair buffers; the loop ends at
  // the first error.
  const std::string block(65536, 'X');
  int error = 0;
  for (int i = 0; i < 256 && error == 0; ++i)
    error = machine::TryWriteChannel(
        channel, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
  EXPECT_EQ(error, machine::kDeviceTimeout);
  machine::TryCloseChannel(channel);
  close(peer);
}

TEST_F(SerialLine, BadOpenStringAndUnmappedPort) {
  machine::Channel channel;
  EXPECT_EQ(machine::TryOpenChannel("COM1:9601,E,7,1", machine::ChannelMode::kCreate, channel), machine::kBadFileName);
  // SetUp gives a device to COM1 alone, so a valid open string still fails here, with a different
  // error from the bad baud rate above.
  EXPECT_EQ(machine::TryOpenChannel("COM2:9600,E,7,1", machine::ChannelMode::kCreate, channel), machine::kDeviceUnavailable);
  EXPECT_EQ(machine::TryOpenChannel("COM5:", machine::ChannelMode::kCreate, channel), machine::kDeviceUnavailable);
}

}  // namespace
