// The stored-report fixtures of the file tests, compiled into the window
// tests as well, so both read the same small reports and cell data files.
#include "tests/files/cell_data_file_test_runs.cpp"  // NOLINT(bugprone-suspicious-include)
#include "tests/files/report_fixtures.cpp"           // NOLINT(bugprone-suspicious-include)
