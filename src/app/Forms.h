#pragma once
// The windows of the suite: each exists once, is created at start-up in a fixed order (the
// main window first) and lives until the program ends. Windows reach each other here.

#include "app/AppServices.h"

#include <vector>

class QWidget;

namespace velm::chess {
class TChessMain;
class TGameConfigMain;
} // namespace velm::chess

namespace velm::tools {
class TAddPass;
class TClean;
class TCreateZip;
class TForm1;
class TForm3;
class TZipWiz;
class Tcool2;
class Tcrypt;
class Textract;
} // namespace velm::tools

namespace velm::app {

class Tvelmorafrm;
class TAboutBox;
class TUsrFrmMain;
using chess::TChessMain;
using chess::TGameConfigMain;
using tools::TAddPass;
using tools::TClean;
using tools::Tcool2;
using tools::TCreateZip;
using tools::Tcrypt;
using tools::Textract;
using tools::TForm1;
using tools::TForm3;
using tools::TZipWiz;
class TForm4;

struct Forms {
    Tvelmorafrm* velmorafrm = nullptr;
    TAboutBox* AboutBox = nullptr;
    TUsrFrmMain* UsrFrmMain = nullptr;
    TZipWiz* ZipWiz = nullptr;
    TCreateZip* CreateZip = nullptr;
    TAddPass* AddPass = nullptr;
    TClean* Clean = nullptr;
    TForm1* Form1 = nullptr;
    TForm3* Form3 = nullptr;
    Tcool2* cool2 = nullptr;
    TChessMain* ChessMain = nullptr;
    TGameConfigMain* GameConfigMain = nullptr;
    Tcrypt* crypt = nullptr;
    Textract* extract = nullptr;
    TForm4* Form4 = nullptr;
};

// The process-wide instances; all null before createForms and after destroyForms.
Forms& forms();

// The windows as created, the main window first.
std::vector<QWidget*> formsInCreationOrder();

// Creates the windows in their fixed order; none is shown.
void createForms(const AppServices& services);
// Destroys them in reverse order.
void destroyForms();

} // namespace velm::app
