// The curve database's pure parts: the device record codec, the new-record
// defaults, type names, the RATING column, the conductor gauges and the
// device index codec with its repair of damaged indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "curvedb/curve_file.h"
#include "machine/byte_codec.h"

namespace {

using namespace curvedb;
using Bytes = std::array<uint8_t, kCurveRecordLength>;
using IndexBytes = std::array<uint8_t, 3 * kCurveRecordLength>;

// Checks the conversions between byte buffers and the in-memory DeviceRecord and DeviceIndex, with
// no file involved. Record tests encode into 720-byte buffers and look at fixed offsets; index
// tests build a 2160-byte image from a list of entries, load it and check what comes out. Output
// buffers that must be written in full start with a non-zero fill, so a skipped byte shows up.
// ExpectSoundIndex states the rule that LoadIndex has to meet for damaged input as well as good
// input. Text is compared at its full width, padding included, so the offset and width asked for
// must lie inside the buffer.
std::string TextAt(std::span<const uint8_t> bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, width);
}

TEST(DeviceRecord, EveryFieldAtItsOffset) {
  DeviceRecord record{};
  record.DeviceType = 0x0102;
  // Exactly 14 characters fill the field to its last byte, so there is no room for padding or a
  // terminator.
  machine::SetFixedText(record.Model, "MODEL-14-CHARS");
  record.Reserved16[0] = 0xEE;
  record.Reserved16[1] = 0xEF;
  machine::SetFixedText(record.Manufacturer, "MAKER");
  machine::SetFixedText(record.Comment, "A COMMENT");
  record.Voltage = 600.5f;
  for (int i = 0; i < 8; ++i) record.Reserved72[i] = static_cast<uint8_t>(0xD0 + i);
  record.Rating = 1200;
  record.MeltI2t = 11.5f;
  record.ClearI2t = 22.5f;
  for (int k = 0; k < 15; ++k) {
    record.Settings[k] = 100.25f + k;
    record.Options[k] = static_cast<int16_t>(300 + k);
  }
  machine::SetFixedText(record.Text1, "FIRST");
  machine::SetFixedText(record.Text2, "SECOND");
  machine::SetFixedText(record.Text3, "THIRD");
  for (int p = 0; p < kCurvePoints; ++p) {
    for (int b = 0; b < kCurveBands; ++b) {
      // Point times ten plus band gives each cell its own value, so swapped points and bands would
      // show. Point 2, band 3 (from 1) is 1012 at byte 240 + 12 + 8 = 260.
      record.CurveTime[p][b] = 1000.0f + p * 10 + b;
      record.CurveCurrent[p][b] = 5000.0f + p * 10 + b;
    }
  }

  Bytes first;
  Bytes second;
  first.fill(0xAA);
  second.fill(0x55);
  EncodeDeviceRecord(record, first);
  EncodeDeviceRecord(record, second);
  // The buffers started with different fills, so a byte the encoder skipped would still differ
  // here.
  EXPECT_EQ(first, second) << "some byte is written by no field";

  EXPECT_EQ(machine::GetInt16(first, 0), 0x0102);
  EXPECT_EQ(TextAt(first, 2, 14), "MODEL-14-CHARS");
  EXPECT_EQ(first[16], 0xEE);
  EXPECT_EQ(first[17], 0xEF);
  EXPECT_EQ(TextAt(first, 18, 16), "MAKER           ");
  EXPECT_EQ(TextAt(first, 34, 34), "A COMMENT" + std::string(25, ' '));
  EXPECT_EQ(machine::GetFloat32(first, 68), 600.5f);
  EXPECT_EQ(first[72], 0xD0);
  EXPECT_EQ(first[79], 0xD7);
  EXPECT_EQ(machine::GetInt16(first, 80), 1200);
  EXPECT_EQ(machine::GetFloat32(first, 82), 11.5f);
  EXPECT_EQ(machine::GetFloat32(first, 86), 22.5f);
  for (size_t k = 0; k < 15; ++k) {
    // Fifteen 4-byte settings fill bytes 90 to 149, and fifteen 2-byte options follow from 150 to
    // 179.
    EXPECT_EQ(machine::GetFloat32(first, 90 + 4 * k), 100.25f + k) << "setting " << k + 1;
    EXPECT_EQ(machine::GetInt16(first, 150 + 2 * k), 300 + static_cast<int>(k)) << "option " << k + 1;
  }
  EXPECT_EQ(TextAt(first, 180, 20), "FIRST" + std::string(15, ' '));
  EXPECT_EQ(TextAt(first, 200, 20), "SECOND" + std::string(14, ' '));
  EXPECT_EQ(TextAt(first, 220, 20), "THIRD" + std::string(15, ' '));
  // Point p, band b (from 1) at 240 + (p-1)*12 + (b-1)*4 and 480 + ...
  for (size_t p = 1; p <= 20; ++p) {
    for (size_t b = 1; b <= 3; ++b) {
      const float offset_value = static_cast<float>((p - 1) * 10 + (b - 1));
      EXPECT_EQ(machine::GetFloat32(first, 240 + (p - 1) * 12 + (b - 1) * 4), 1000.0f + offset_value);
      EXPECT_EQ(machine::GetFloat32(first, 480 + (p - 1) * 12 + (b - 1) * 4), 5000.0f + offset_value);
    }
  }
  // The second rating value that readers take: band 3 current of point 1.
  EXPECT_EQ(machine::GetFloat32(first, 488), record.CurveCurrent[0][2]);

  Bytes again{};
  // Decoding and encoding again must give the same bytes, so a field the decoder dropped or
  // misplaced would show.
  EncodeDeviceRecord(DecodeDeviceRecord(first), again);
  EXPECT_EQ(again, first);
}

TEST(DeviceRecord, NewRecordDefaultsKeepBytes16And17) {
  // The fixed seed gives the same bytes on each run. Random contents in place of zeros reveal a
  // field that InitDeviceRecord fails to set.
  std::mt19937 random(720);
  Bytes bytes;
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  DeviceRecord record = DecodeDeviceRecord(bytes);
  InitDeviceRecord(record);
  Bytes encoded{};
  EncodeDeviceRecord(record, encoded);

  EXPECT_EQ(machine::GetInt16(encoded, 0), 1);
  EXPECT_EQ(TextAt(encoded, 2, 14), "NOT DEFINED   ");
  // These two bytes come through from the old contents, so the record passed to InitDeviceRecord
  // must already hold defined values.
  EXPECT_EQ(encoded[16], bytes[16]);
  EXPECT_EQ(encoded[17], bytes[17]);
  EXPECT_EQ(TextAt(encoded, 18, 16), "NOT DEFINED     ");
  EXPECT_EQ(TextAt(encoded, 34, 34), std::string(34, ' '));
  EXPECT_EQ(machine::GetFloat32(encoded, 68), 480.0f);
  // Zero numbers encode as zero bytes, so one comparison covers all the numeric fields in this
  // stretch; the text fields next to it are filled with blanks instead.
  EXPECT_EQ(TextAt(encoded, 72, 108), std::string(108, '\0'));  // 72-179: ratings, settings, options
  EXPECT_EQ(TextAt(encoded, 180, 60), std::string(60, ' '));
  EXPECT_EQ(TextAt(encoded, 240, 480), std::string(480, '\0'));
}

TEST(DeviceType, Names) {
  const struct { int type; const char* name; } cases[] = {
      {0, ""}, {1, "FUSE"}, {2, "NON ADJUST. CB"}, {3, "ADJUSTABLE CB"}, {4, "ELECTRONIC CB"},
      {5, "OVERLOAD RELAY"}, {6, "XFORMER DAMAGE"}, {7, "CABLE DAMAGE"}, {8, "MOTOR STARTING"},
      {9, "SPECIAL DEVICE"}, {10, ""}, {-1, ""},
  };
  // Types outside 1 to 9, such as 0, 10 and -1, give an empty name and not a failure.
  for (const auto& c : cases) EXPECT_EQ(DeviceTypeName(c.type), c.name) << c.type;
}

TEST(ListRating, ValueByTypeAndText) {
  // The unused columns hold other values, so reading the wrong field changes the text. Types 1, 3
  // and 4 show Rating, 5 shows the first option, 6 and 8 the first setting, 7 the second. A zero
  // in the field gives N/A for types 2 and 8, while a negative rating is shown as it is.
  const struct { int16_t type; int16_t rating; int16_t option1; float setting1; float setting2; const char* text; } cases[] = {
      {1, 400, 7, 8, 9, "400"},
      {2, 0, 7, 8, 9, "N/A"},
      {3, 1200, 0, 0, 0, "1200"},
      {4, -5, 0, 0, 0, "-5"},
      {5, 99, 15, 8, 9, "15"},
      {6, 99, 7, 1500, 9, "1500"},
      {7, 99, 7, 8, 0.5f, "0.5"},
      {8, 99, 7, 12.75f, 9, "12.75"},
      {8, 99, 7, 0, 9, "N/A"},
      {9, 400, 7, 8, 9, "N/A"},
      {0, 400, 7, 8, 9, "N/A"},
      {12, 400, 7, 8, 9, "N/A"},
  };
  for (const auto& c : cases) {
    DeviceRecord record{};
    // The defaults must come first, because they set the device type to 1 and clear the ratings.
    InitDeviceRecord(record);
    record.DeviceType = c.type;
    record.Rating = c.rating;
    record.Options[0] = c.option1;
    record.Settings[0] = c.setting1;
    record.Settings[1] = c.setting2;
    EXPECT_EQ(ListRatingText(record), c.text) << "type " << c.type;
  }
}

TEST(ConductorGauges, TableAndLookup) {
  EXPECT_STREQ(kConductorGauges.front().gauge, "18");
  EXPECT_STREQ(kConductorGauges[11].gauge, "1/0");
  EXPECT_STREQ(kConductorGauges.back().gauge, "2000");
  for (size_t i = 1; i < kConductorGauges.size(); ++i) {
    // Areas must rise strictly from entry to entry, so two gauges may not share one.
    EXPECT_LT(kConductorGauges[i - 1].circular_mils, kConductorGauges[i].circular_mils) << i;
  }
  // Trailing blanks are ignored, as in text taken from a padded field, but a leading blank is not.
  // A gauge that is not in the table, including 4/O with a letter O, gives area 0.
  const struct { const char* gauge; int32_t area; } cases[] = {
      {"18", 1620}, {"4/0", 211600}, {"4/0   ", 211600}, {"750", 750000}, {"2000", 2000000},
      {"5", 0},     {"", 0},         {"4/O", 0},        {" 4", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GaugeArea(c.gauge), c.area) << '"' << c.gauge << '"';
}

IndexBytes IndexFromEntries(const std::vector<int>& entries) {
  IndexBytes bytes{};
  for (size_t i = 0; i < entries.size(); ++i) {
    // Here i counts from 0: entry 349 goes to byte 698 and entry 350 to byte 720. Entries not
    // supplied stay zero, and the list may hold at most 1050, since entry 1050 would fall at byte
    // 2160, past the buffer.
    machine::PutInt16(bytes, (i / 350) * 720 + (i % 350) * 2, static_cast<int16_t>(entries[i]));
  }
  return bytes;
}

// Positions 1-1050 hold each record 4-1053 once; the first `count` listed.
void ExpectSoundIndex(const DeviceIndex& index) {
  // Record numbers index the flags directly, so slots 0 to 3 stay unused.
  std::vector<bool> seen(1054, false);
  for (int position = 1; position <= kMaxDevices; ++position) {
    const int entry = index.entry[position];
    // Checks both directions at once: no free entry within the count and no listed entry after it.
    ASSERT_EQ(entry > 0, position <= index.count) << "position " << position;
    const int record = entry > 0 ? entry : -entry;
    // This range check has to stop the helper before the record number is used as an index into
    // the flags.
    ASSERT_TRUE(record >= 4 && record <= 1053) << "position " << position << " holds " << entry;
    // With 1050 positions, 1050 possible records and no repeats, each record must appear exactly
    // once.
    ASSERT_FALSE(seen[record]) << "record " << record << " twice";
    seen[record] = true;
  }
}

std::vector<int> NewIndexEntries() {
  std::vector<int> entries{4};
  // Gives 4, -5, -6 and so on to -1053, the index of a newly created database.
  for (int j = 2; j <= 1050; ++j) entries.push_back(-(j + 3));
  return entries;
}

TEST(DeviceIndex, SoundIndexesPassUnchanged) {
  std::vector<int> all_listed;
  for (int record = 1053; record >= 4; --record) all_listed.push_back(record);
  std::vector<int> mixed = {704, 4, 9};  // three listed devices, then the other records free
  for (int record = 5; record <= 1053; ++record) {
    // Records 9 and 704 are already listed, and record 4 lies below the start of the loop, so the
    // list comes to 3 + 1047 = 1050 entries.
    if (record != 9 && record != 704) mixed.push_back(-record);
  }
  const struct { const char* name; std::vector<int> entries; int count; } cases[] = {
      {"new database", NewIndexEntries(), 1},
      {"all 1050 listed", all_listed, 1050},
      {"three listed out of order", mixed, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IndexBytes bytes = IndexFromEntries(c.entries);
    DeviceIndex index;
    EXPECT_EQ(LoadIndex(bytes, index), IndexDamage::kNone);
    EXPECT_EQ(index.count, c.count);
    for (size_t i = 0; i < c.entries.size(); ++i) ASSERT_EQ(index.entry[i + 1], c.entries[i]) << i + 1;
    IndexBytes stored;
    // The fill shows that StoreIndex also clears the bytes of each index record that hold no
    // entry.
    stored.fill(0x77);
    StoreIndex(index, stored);
    EXPECT_EQ(stored, bytes);
  }
}

TEST(DeviceIndex, StoredLayout) {
  DeviceIndex index;
  LoadIndex(IndexFromEntries(NewIndexEntries()), index);
  IndexBytes bytes;
  bytes.fill(0x77);
  StoreIndex(index, bytes);
  EXPECT_EQ(machine::GetInt16(bytes, 0), 4);
  EXPECT_EQ(machine::GetInt16(bytes, 2), -5);
  // The last entry of the first record: (350 - 1) * 2 = 698, holding -(350 + 3).
  EXPECT_EQ(machine::GetInt16(bytes, 698), -353);   // position 350
  EXPECT_EQ(machine::GetInt16(bytes, 720), -354);   // position 351
  EXPECT_EQ(machine::GetInt16(bytes, 1440 + 698), -1053);
  for (size_t record = 0; record < 3; ++record) {
    // The 350 entries end at byte 700, and the remaining 20 bytes of each record are stored as
    // zero.
    EXPECT_EQ(TextAt(bytes, record * 720 + 700, 20), std::string(20, '\0')) << record + 1;
  }
}

// The entries followed by every record of 4-1053 they do not name, as free
// (1050 entries in all).
std::vector<int> Completed(std::vector<int> entries) {
  std::vector<bool> named(1054, false);
  // Listed and free entries both count as naming a record. Values above 1053 are clamped to stay
  // inside the flags.
  for (int entry : entries) named[static_cast<size_t>(std::min(std::abs(entry), 1053))] = true;
  for (int record = 4; record <= 1053; ++record) {
    if (!named[static_cast<size_t>(record)]) entries.push_back(-record);
  }
  entries.resize(1050);  // a repeated entry leaves a record out
  return entries;
}

TEST(DeviceIndex, DamagedIndexesAreMadeSoundAndNamed) {
  // Rows built with Completed name the other records as well, so the fault in the row is not mixed
  // with trailing zero entries. Rows without it leave the rest of the index zero.
  const struct {
    const char* name;
    std::vector<int> entries;
    int last_record;
    int count;
    std::vector<int> listed;
    IndexDamage damage;
  } cases[] = {
      {"all zero", {}, 1053, 0, {}, IndexDamage::kZeroed},
      {"listed record out of range", {4, 2000, 3, 6, -5}, 1053, 2, {4, 6}, IndexDamage::kInvalid},
      {"listed record repeated", Completed({4, 7, 4, 7, -5}), 1053, 2, {4, 7}, IndexDamage::kRepeated},
      {"zero among listed", {0, 8, 0, -5}, 1053, 1, {8}, IndexDamage::kInvalid},
      {"free entry names a listed record", Completed({4, 5, -4, -5, -6}), 1053, 2, {4, 5}, IndexDamage::kRepeated},
      {"most negative entry", {4, -32768, -5}, 1053, 1, {4}, IndexDamage::kInvalid},
      {"positive entry among free ones", {4, -5, 6, -6}, 1053, 1, {4}, IndexDamage::kInvalid},
      {"listed record past the end of the file", Completed({4, 9, 5, -6}), 6, 2, {4, 5}, IndexDamage::kPastEnd},
      {"free records past the end are sound", NewIndexEntries(), 4, 1, {4}, IndexDamage::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceIndex index;
    // The third argument is the highest record number the file holds. With 6, the listed record 9
    // is dropped as past the end, while free entries beyond the limit are normal: a new database
    // ends at record 4.
    EXPECT_EQ(LoadIndex(IndexFromEntries(c.entries), index, c.last_record), c.damage);
    ExpectSoundIndex(index);
    ASSERT_EQ(index.count, c.count);
    // The surviving devices keep their order and close up: 4, 2000, 3, 6 becomes 4, 6 at positions
    // 1 and 2.
    for (size_t i = 0; i < c.listed.size(); ++i) EXPECT_EQ(index.entry[i + 1], c.listed[i]);
  }
}

TEST(DeviceIndex, ShortAndRandomBuffersGiveSoundIndexes) {
  IndexBytes full = IndexFromEntries(NewIndexEntries());
  // These lengths cut the image inside an entry as well as between entries: 1 byte is half of the
  // first entry, 721 splits position 351, and 2159 is one byte short of the full index.
  for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{721}, size_t{2159}}) {
    DeviceIndex index;
    EXPECT_EQ(LoadIndex(std::span<const uint8_t>(full.data(), length), index),
              length == 0 ? IndexDamage::kEmpty : IndexDamage::kShort);
    ExpectSoundIndex(index);
    // Two bytes are enough to recover the first entry, record 4; with fewer there is no whole
    // entry to read.
    EXPECT_EQ(index.count, length >= 2 ? 1 : 0) << length;
  }
  std::mt19937 random(1050);
  for (int round = 0; round < 50; ++round) {
    IndexBytes bytes;
    // Bytes are 0x00, 0x04 or 0xFF, so entries are often zero, repeated, in range (4, 1024, 1028),
    // too large (1279) or negative (-1, -252). Evenly spread bytes would give mostly values out of
    // range.
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() % 8 == 0 ? 0xFF : random() & 0x04);
    DeviceIndex index;
    // The kind of damage varies from round to round, so the result is ignored and soundness alone
    // is checked.
    LoadIndex(bytes, index);
    ExpectSoundIndex(index);
  }
}

}  // namespace
