#pragma once

// The program's modal windows: QMessageBox, Qt's own file dialogs and the export progress window.

#include "core/dialogs.h"

namespace rowsmith {

class QtDialogs final : public Dialogs {
public:
    void message(MessageIcon icon, const std::string& title, const std::string& text) override;
    SaveChoice saveFile(const SaveRequest& request) override;
    std::string openFile(const OpenRequest& request) override;
    bool ask(const std::string& title, const std::string& text) override;
    std::unique_ptr<ExportProgress> exportProgress(const std::string& text) override;
};

} // namespace rowsmith
