#pragma once

#include "IniFile.h"

// Holds the settings file's writes together for one store operation; the file is written
// once when the outermost batch ends, also when the operation ends early.
class IniUpdateBatch
{
public:
    explicit IniUpdateBatch(IniFile& ini)
        : m_ini(ini)
    {
        m_ini.beginUpdate();
    }
    ~IniUpdateBatch() { m_ini.endUpdate(); }

    IniUpdateBatch(const IniUpdateBatch&) = delete;
    IniUpdateBatch& operator=(const IniUpdateBatch&) = delete;

private:
    IniFile& m_ini;
};
