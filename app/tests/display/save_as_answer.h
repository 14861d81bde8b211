#pragma once
// Answers the program's Save As dialogs with one name; what each proposed
// is kept.
#include "document.h"

#include <QString>
#include <QStringList>

#include <utility>

class SaveAsAnswer {
public:
    explicit SaveAsAnswer(QString path)
        : previous_(CTarvexDoc::setSaveAsChooser([this, path](QWidget*, const QString& offered) {
              proposed.append(offered);
              return path;
          }))
    {
    }
    ~SaveAsAnswer() { CTarvexDoc::setSaveAsChooser(std::move(previous_)); }

    QStringList proposed;

private:
    CTarvexDoc::SaveAsChooser previous_;
};
