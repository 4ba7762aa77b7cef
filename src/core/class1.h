#pragma once

#include "platform/settings/iregistrystore.h"

#include <QByteArray>
#include <QCursor>
#include <QLibrary>
#include <QPixmap>
#include <QString>

#include <vlrntres.h>

namespace vl {

// Resource ids the program asks for by name.
constexpr qint16 ResBitmapMissed = 101; // 160 x 240, shown in place of a picture whose file is missing
constexpr qint16 ResCursorGrip = 101;
constexpr qint16 ResCursorGripDrag = 102;
constexpr qint16 ResCursorLink = 105;

// The program's side of the resource library libvlrntres.so: loads the library, holds one instance of its
// class and turns what it hands out into Qt objects. Every failure, a missing library or an id the library
// does not hold in that kind, throws ResLibError.
class Class1
{
public:
    explicit Class1(const QString &libraryFile);
    ~Class1();
    Class1(const Class1 &) = delete;
    Class1 &operator=(const Class1 &) = delete;

    // The library's file name in the program folder.
    static QString fileName();

    QPixmap GetDLLResBitmap(qint16 id) const;
    QCursor GetDLLResCursor(qint16 id) const;
    // The bytes of a GIF picture. Dest is accepted and not used: the caller writes the file itself.
    QByteArray GifToFile(qint16 id, const QString &Dest = QString()) const;

    // Record or remove the library's path and version in the registry store. False when the store
    // refused a write; a failed registration leaves nothing behind.
    bool registerServer(IRegistryStore &store, RegistryScope scope) const;
    bool unregisterServer(IRegistryStore &store, RegistryScope scope) const;

private:
    QLibrary m_library;
    VlrntResClass1 *m_instance = nullptr;
    VlrntResDestroyClass1Fn m_destroy = nullptr;
    VlrntResRegisterServerFn m_register = nullptr;
    VlrntResRegisterServerFn m_unregister = nullptr;
};

// The program's one instance, loaded from the program folder on first use and kept until the program ends.
Class1 &ResLib();

} // namespace vl
