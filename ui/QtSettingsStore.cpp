#include "QtSettingsStore.h"

#include <QSettings>
#include <QString>

namespace {
QString Path(const std::string& section, const std::string& key)
{
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}
} // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Brindlecote"),
                                             QStringLiteral("Quorvane")))
{
}

QtSettingsStore::QtSettingsStore(const std::string& iniFile)
    : m_settings(std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat))
{
}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Read(const std::string& section, const std::string& key,
                           std::string& text) const
{
    m_settings->sync(); // see what another process or another store object wrote
    const QVariant value = m_settings->value(Path(section, key));
    if (!value.isValid())
        return false;
    // An unquoted value with commas, as a person may type it into the file
    // (WindowPos=0,1,...), reads as a list of its parts; it is the text of
    // those parts joined by the commas again.
    if (value.typeId() == QMetaType::QStringList)
        text = value.toStringList().join(QLatin1Char(',')).toStdString();
    else
        text = value.toString().toStdString();
    return true;
}

void QtSettingsStore::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value)
{
    m_settings->setValue(Path(section, key), QString::fromStdString(value));
    m_settings->sync();
}

std::string QtSettingsStore::FileName() const
{
    return m_settings->fileName().toStdString();
}
