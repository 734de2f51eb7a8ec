#pragma once
// The privacy policy shown by the desktop host: the text of data/privacy-policy.txt, built into
// the program.

namespace app {

const char* privacyPolicyText();

}  // namespace app
