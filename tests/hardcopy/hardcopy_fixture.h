// The hardcopy job of the in-process tests: a fresh machine, the chain block
// of a project C:PLANT on the plot engine's fixture database (drive C), and
// a job with the default options, its bit masks and pen 1 everywhere.
#pragma once

#include <memory>

#include "../plot/plot_fixtures.h"
#include "hardcopy/hardcopy.h"
#include "machine/machine.h"
#include "menu/chain_block.h"
#include "project/project_file.h"
#include "tests/support/fresh_machine.h"

namespace hardcopy_fixture {

// Resets the machine and the job; the fixture database it returns stays
// mapped as drive C for as long as it lives.
inline std::unique_ptr<plot_fixture::FixtureDatabase> FreshHardcopyJob() {
  kestra_test::ResetFreshMachine({}, 'C');
  auto database = std::make_unique<plot_fixture::FixtureDatabase>();
  menu::ChainBlock& chain = menu::Chain();
  chain.ProjectPath.set("C:PLANT");
  chain.ProjectFileName.set("C:PLANT");
  hardcopy::HardcopyJob& job = hardcopy::Job();
  job = hardcopy::HardcopyJob{};
  job.options = common::DefaultOptionsRecord();
  for (int i = 0; i < 8; ++i) job.bit_mask[static_cast<size_t>(i)] = 1 << i;
  job.pens.fill(1);
  return database;
}

// Creates C:PLANT.KPJ with its general and cover records; the caller writes
// its drawings from record 5 and closes the file.
inline machine::RecordFile NewFixtureProject() {
  machine::RecordFile file = machine::OpenRecordFile("C:PLANT.KPJ", project::kProjectRecordLength);
  uint8_t bytes[project::kProjectRecordLength];
  project::EncodeGeneralProjectRecord(project::NewGeneralProjectRecord("01-02-2024", "C:\\"), bytes);
  machine::WriteRecord(file, 1, bytes);
  project::EncodeCoverPageRecord(project::NewCoverPageRecord(), bytes);
  for (int r = 2; r <= 4; ++r) machine::WriteRecord(file, r, bytes);
  return file;
}

}  // namespace hardcopy_fixture
