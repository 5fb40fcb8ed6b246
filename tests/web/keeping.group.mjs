// What is done with the picture in the page: its menu (saved, copied, printed), its graphs traced,
// spoken and heard, and the page installed and offline. One process for these test files, so that
// they share one Chromium (a process for each would import playwright-core and start Chromium
// again: about 3 s of both cores each). Each file also runs on its own: node --test
// trace.test.mjs. The groups run side by side (tests/web/CMakeLists.txt).
import './picture_menu.test.mjs';
import './trace.test.mjs';
import './offline.test.mjs';
