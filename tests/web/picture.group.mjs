// The picture in the page: against the desktop's raster, on screens of every ratio and after a
// zoom (emulated, and the browser's own in a window under Xvfb), its menu (saved, copied,
// printed), its graphs traced, spoken and heard, and the page installed and offline. One process for
// these test files, so that they share one Chromium (a process for each would import
// playwright-core and start Chromium again: about 3 s of both cores each). Each file also runs on
// its own: node --test scaling.test.mjs.
import './drawing.test.mjs';
import './scaling.test.mjs';
import './real_zoom.test.mjs';
import './picture_menu.test.mjs';
import './trace.test.mjs';
import './offline.test.mjs';
