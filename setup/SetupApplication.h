#pragma once

// The application-wide settings of the setup tools' windows (ZQSetup and ZQUninstall), made once the
// application object exists and before the first window is made: the Fusion style, the windows' own font
// (MS Sans Serif 8.25 pt through its stand-in, as the program draws its windows) and US English, the
// language of every text they show. The desktop's font and locale would otherwise decide: a taller font
// cuts the splash's notice below the window's edge, and a Russian locale names the days in Russian. The
// locale's environment variables are left as they are, for the programs the tools start. The text boxes
// keep the keys of a Windows program (KeyGuard): on X11 Ctrl+U would otherwise empty the install folder.
namespace zqsetup {

void prepareApplication();

} // namespace zqsetup
