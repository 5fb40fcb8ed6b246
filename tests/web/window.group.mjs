// The window in the page: its layout, dialogs and end, its commands, what assistive technology
// finds in it, and the monkey. One process for these test files, so that they share one Chromium
// (a process for each would import playwright-core and start Chromium again: about 3 s of both
// cores each). Each file also runs on its own: node --test dialogs.test.mjs. The groups run side
// by side (tests/web/CMakeLists.txt).
import './layout.test.mjs';
import './dialogs.test.mjs';
import './commands.test.mjs';
import './accessibility.test.mjs';
import './monkey.test.mjs';
