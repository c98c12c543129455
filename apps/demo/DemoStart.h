#pragma once

#include <QString>
#include <memory>

namespace searchdata::demo {

class DemoWindow;

/// Records of Files in a demo database that the program makes, as in "searchdata demo init".
constexpr int kDemoFiles = 1000;

/// The database the demo opens when none is named: demo.sqlite in the user's data folder.
QString DefaultDemoLocation();

/// What the program does at start: installs the widget UI services, opens `location` (an SQLite file
/// or postgresql://user:password@host:port/database; blank for `DefaultDemoLocation`), makes the demo
/// tables with `files` records in a database that has neither of them, and gives the main window
/// over it. Filters are kept in the profile `profilePath` (blank: profile.ini in the user's
/// configuration folder). Null, after telling the user why, when the database cannot be had.
std::unique_ptr<DemoWindow> StartDemo(const QString& location, const QString& profilePath = {}, int files = kDemoFiles);

} // namespace searchdata::demo
