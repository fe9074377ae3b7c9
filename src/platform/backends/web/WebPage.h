#pragma once
// What the game asks of the page around it (web/index.html and web/page.js): links opened in
// a new tab, the save file copied to IndexedDB after commits, and a line on the page when the
// game ends or cannot start. The page owns the storage: it mounts it before main and runs one
// copy at a time (a commit during a copy asks for another).
namespace WebPage {
// Application::OpenURL goes to window.open (a new tab, no opener).
void InstallUrlOpener();
// Once per frame, with the milliseconds the frame's work took: tells the page the first
// frame is drawn, and asks it for a copy of the save when something was committed since.
void AfterFrame(double frameMs);
// The frame's work in milliseconds, averaged over the last second or so (0 before a frame).
double AverageFrameMs();
// At once (the page is going away or hiding): a copy when anything is left uncopied.
void SaveNow();
// Notes the moment a step of start-up ends (window.treadfire.startup() lists them, with the
// milliseconds since navigation), so the time to the first frame can be taken apart.
void Mark(const char* step);
// Tells the page the game stopped (exit status), so it can say so instead of freezing.
void GameEnded(int exitCode);
}  // namespace WebPage
