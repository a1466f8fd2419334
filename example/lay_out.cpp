// Writes the example into a terminal folder. The database and the settings of an earlier run stay.

#include "base/code_pages.h"
#include "base/paths.h"
#include "base/result.h"
#include "base/settings/settings.h"
#include "example/stock_count.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "platform/terminal.h"

#include <QFile>

#include <cstdlib>
#include <iostream>

namespace ks::example {
namespace {

bool Write(const QString& path, std::string_view bytes) {
    SystemError error = platform::CreateFolders(SplitPath(path).folder);
    if (error == ERROR_SUCCESS)
        error = platform::WriteWholeFile(path, bytes);
    if (error != ERROR_SUCCESS)
        std::cerr << (path + u": "_s + ResultText(error)).toStdString() << '\n';
    return error == ERROR_SUCCESS;
}

bool WriteGoods(const char* hostPath) {
    QFile goods(QFile::decodeName(hostPath));
    if (!goods.open(QIODevice::ReadOnly)) {
        std::cerr << hostPath << ": " << goods.errorString().toStdString() << '\n';
        return false;
    }
    return Write(kGoodsFile, WideToAnsi(QString::fromUtf8(goods.readAll())));
}

bool WriteFirstSettings() {
    if (FileExists(GetSettingsFilePath()))
        return true;
    CSettings settings;
    // An example has no business calling other machines.
    settings.communication.defaultPcHost = u"127.0.0.1"_s;
    if (settings.SaveFile(GetSettingsFilePath()))
        return true;
    std::cerr << "The settings cannot be written\n";
    return false;
}

bool LayOut(const char* terminalFolder, const char* goods) {
    platform::SetTerminalFolder(terminalFolder);
    return Write(GetProgramFilePath(u"Config"), MakeStockCount().Bytes()) && WriteGoods(goods) &&
           WriteFirstSettings();
}

} // namespace
} // namespace ks::example

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lay_out_example TERMINAL-FOLDER GOODS-FILE\n";
        return EXIT_FAILURE;
    }
    return ks::example::LayOut(argv[1], argv[2]) ? EXIT_SUCCESS : EXIT_FAILURE;
}
