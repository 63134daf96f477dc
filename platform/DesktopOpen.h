#pragma once
#include <QString>
#include <functional>

namespace desktop {

// How handing a file to the desktop ended.
enum class OpenOutcome {
    Opened,        // the desktop's application took it
    Executable,    // a program, a script or a launcher: never handed on
    ExecuteBit,    // refused only for its execute bit (below): opens once that is taken off
    NoApplication, // the desktop has no application for this kind of file
    Failed,        // the desktop's opener could not be run, or failed otherwise
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Opened;
    QString cause; // in Chinese, why it was not opened; empty when opened
    bool ok() const { return outcome == OpenOutcome::Opened; }
};

// Whether a file may run instead of being shown, and why.
enum class Runnable {
    No,         // handed to the desktop
    Program,    // a program, a script or a launcher by its name or its content
    ExecuteBit, // text, an empty file or a kind that cannot be told, carrying
                // the execute bit: without the bit it would be handed on
};

// A program, a script or a desktop launcher, told by the file's own first
// bytes (ELF, PE, Mach-O, "#!", "[Desktop Entry]"), which needs no MIME
// database, or by its MIME type from its name and from its content: Program.
// With the execute bit set, whatever the name says, only a known kind of
// document that is not text passes: text of any kind (plain, HTML, XML, RTF),
// an empty file and a kind that cannot be told may run as a script: ExecuteBit.
// A Word 97 compound file is told by its header, also without the system's
// MIME database.
Runnable runnable(const QString &path);

// Opens a file with the application the desktop associates with it, never
// through a shell. An executable (above) is refused without being handed on,
// its cause saying which kind it is.
// The desktop's opener (xdg-open) runs as a child process; its exit status
// tells whether an application took the file. While it runs (a few seconds at
// most) the windows are painted but take no input: a click, a key or an input
// method's text made meanwhile is dropped, not held for later. An opener still running then is an
// application that was found and runs in its place: opened.
OpenResult openFile(const QString &path);

// Tests replace the desktop's opener (what runs after the executable test) so
// that nothing is launched: false stands for an opener that fails, as with no
// application for the file. An empty function restores the desktop's own.
using OpenHook = std::function<bool(const QString &path)>;
void setOpenHook(OpenHook hook);

} // namespace desktop
