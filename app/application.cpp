#include "app/application.h"

#include "app/qtdialogs.h"
#include "core/wordlists.h"

#include <QApplication>
#include <QFont>

namespace rowsmith {

void configureApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Rowsmith"));
    QApplication::setApplicationVersion(QStringLiteral(ROWSMITH_DISPLAY_VERSION));
    app.setProperty(applicationDescriptionProperty,
                    QStringLiteral("Data generator for databases."));
    // The widgets have fixed pixel sizes, so the font has a fixed pixel size too: Liberation Sans
    // at 11 px fits "Table name:" into its 60 px label.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    // The word lists lie beside the executable; failures are shown in Qt's message boxes.
    setWordListFolder(QApplication::applicationDirPath().toStdString());
    static QtDialogs qtDialogs;
    static const ScopedDialogs installed(qtDialogs);
}

} // namespace rowsmith
