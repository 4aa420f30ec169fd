// The program of the kill test: saves in `folder` round after round until it
// is killed. Run by the widget test binary instead of the tests when
// MOTAVIA_TEST_SAVE_LOOP names a folder (see killed_program_test.cpp).
#pragma once

namespace motavia::testing {

int saveForever(const char* folder);

}  // namespace motavia::testing
