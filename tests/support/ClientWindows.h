#pragma once
#include <memory>

class RecordForm;

// The record windows whose client box picks from a list of clients filled
// when the window opens: the diary, the cases and the retainer contracts.
enum class ClientWindow { Diary, Cases, Retainers };

// The boxes their tests work with, by name.
struct ClientWindowParts {
    const char *key;    // the box of the record's key
    int keyColumn;      // the key's column in the list
    const char *text;   // a box an edit changes
    const char *client; // the client box
};
ClientWindowParts partsOf(ClientWindow w);

// The window loaded and shown as the active window, as the main window opens it.
std::unique_ptr<RecordForm> openClientWindow(ClientWindow w);
