/*
 * Loads the program's resource library at run time and wraps its C interface in a class that
 * returns Qt pictures, cursors and bytes. The constructor resolves the entry points and creates
 * the library's object, through whose function table the picture calls go. Whatever the library
 * hands out is copied and then released by a guard, and a failed picture call becomes a
 * ResLibError. Registration runs the other way: the library calls back into a registry store that
 * the caller lends it.
 */
#include "core/class1.h"

#include "core/resliberror.h"
#include "platform/files/programfolder.h"

#include <QImage>
#include <cstring>

namespace vl {

namespace {

enum class Kind { Bitmap, Cursor, Gif };

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Bitmap:
        return QStringLiteral("bitmap");
    case Kind::Cursor:
        return QStringLiteral("cursor");
    case Kind::Gif:
        break;
    }
    return QStringLiteral("GIF picture");
}

// Never returns, so the code after a status check can rely on a filled result. The message names
// the kind and the number, as in "The resource library holds no cursor 5."
[[noreturn]] void fail(int status, Kind kind, qint16 id)
{
    const QString what = QStringLiteral("%1 %2").arg(kindName(kind)).arg(id);
    switch (status) {
    case VLRNTRES_E_NOT_FOUND:
        throw ResLibError(status, QStringLiteral("The resource library holds no %1.").arg(what));
    case VLRNTRES_E_BAD_DATA:
        throw ResLibError(status, QStringLiteral("The %1 of the resource library is damaged.").arg(what));
    case VLRNTRES_E_OUT_OF_MEMORY:
        throw ResLibError(status, QStringLiteral("Not enough memory for the %1 of the resource library.").arg(what));
    default:
        throw ResLibError(status,
                          QStringLiteral("The resource library failed on the %1 (error %2).").arg(what).arg(status));
    }
}

// Frees what the library handed out, whatever happens to the copy.
struct PictureGuard
{
    // Zeroed at the start, so release is null and the destructor does nothing if the call fails
    // before filling the picture in.
    VlrntResPicture picture{};
    ~PictureGuard()
    {
        if (picture.release)
            picture.release(&picture);
    }
};

struct BytesGuard
{
    VlrntResBytes bytes{};
    ~BytesGuard()
    {
        if (bytes.release)
            bytes.release(&bytes);
    }
};

// Makes a deep copy, so the library's pixels can be released afterwards. Both formats used here
// take four bytes a pixel, which the copy relies on.
QImage toImage(const VlrntResPicture &p, QImage::Format format)
{
    QImage image(p.width, p.height, format);
    // The source rows follow each other without gaps, so row y starts at y times width. The factor
    // is widened first to keep the product from overflowing an int.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(image.scanLine(y), p.pixels + qsizetype(y) * p.width, size_t(p.width) * sizeof(quint32));
    return image;
}

// The registry store lent to the library for its registration, with the scope the caller chose.
struct RegistryBridge
{
    IRegistryStore &store;
    RegistryScope scope;

    // The context is the bridge's own address, put there by registry(), so the cast back is valid
    // only for callbacks from that table.
    static RegistryBridge &of(void *context) { return *static_cast<RegistryBridge *>(context); }

    static int setValue(void *context, const char *key, const char *name, const char *value)
    {
        RegistryBridge &b = of(context);
        return b.store.setValue(b.scope, QString::fromUtf8(key), QString::fromUtf8(name), QString::fromUtf8(value));
    }

    static int deleteValue(void *context, const char *key, const char *name)
    {
        RegistryBridge &b = of(context);
        const QString k = QString::fromUtf8(key);
        const QString n = QString::fromUtf8(name);
        // A value that was not there counts as deleted, so unregistering twice still succeeds;
        // only one that remains is a failure. deleteKey treats keys the same way.
        return b.store.deleteValue(b.scope, k, n) || !b.store.value(b.scope, k, n).has_value();
    }

    static int deleteKey(void *context, const char *key)
    {
        RegistryBridge &b = of(context);
        const QString k = QString::fromUtf8(key);
        return b.store.deleteKey(b.scope, k) || !b.store.keyExists(b.scope, k);
    }

    // The result points to this bridge, which must outlive every use of it.
    VlrntResRegistry registry() { return {this, &setValue, &deleteValue, &deleteKey}; }
};

} // namespace

// Throws if any step fails, and the destructor does not run then, so a finished object has all its
// entry points and an instance.
Class1::Class1(const QString &libraryFile) : m_library(libraryFile)
{
    auto refuse = [&](const QString &why) {
        throw ResLibError(0, QStringLiteral("Unable to load the resource library %1: %2").arg(libraryFile, why));
    };
    if (!m_library.load())
        refuse(m_library.errorString());
    const auto create = reinterpret_cast<VlrntResCreateClass1Fn>(m_library.resolve("vlrntres_create_class1"));
    m_destroy = reinterpret_cast<VlrntResDestroyClass1Fn>(m_library.resolve("vlrntres_destroy_class1"));
    m_register = reinterpret_cast<VlrntResRegisterServerFn>(m_library.resolve("vlrntres_register_server"));
    m_unregister = reinterpret_cast<VlrntResRegisterServerFn>(m_library.resolve("vlrntres_unregister_server"));
    // All four are checked before the first is called, so a foreign library is refused without
    // running its functions.
    if (!create || !m_destroy || !m_register || !m_unregister)
        refuse(QStringLiteral("it is not the program's resource library"));
    m_instance = create();
    if (!m_instance || !m_instance->vtbl)
        refuse(QStringLiteral("its class could not be created"));
}

Class1::~Class1()
{
    // QLibrary leaves the file mapped; the pictures handed out are copies and need nothing of it.
    if (m_instance)
        m_destroy(m_instance);
}

QString Class1::fileName()
{
    return QStringLiteral(VLRNTRES_FILE_NAME);
}

// The guard releases the library's picture on return, when the pixmap already has its own copy.
// RGB32 ignores the alpha byte, so bitmaps are opaque.
QPixmap Class1::GetDLLResBitmap(qint16 id) const
{
    PictureGuard g;
    const int status = m_instance->vtbl->GetDLLResBitmap(m_instance, id, &g.picture);
    if (status != VLRNTRES_OK)
        fail(status, Kind::Bitmap, id);
    return QPixmap::fromImage(toImage(g.picture, QImage::Format_RGB32));
}

// ARGB32 keeps the alpha channel, which gives the cursor its transparent parts.
QCursor Class1::GetDLLResCursor(qint16 id) const
{
    PictureGuard g;
    const int status = m_instance->vtbl->GetDLLResCursor(m_instance, id, &g.picture);
    if (status != VLRNTRES_OK)
        fail(status, Kind::Cursor, id);
    return QCursor(QPixmap::fromImage(toImage(g.picture, QImage::Format_ARGB32)), g.picture.hotSpotX,
                   g.picture.hotSpotY);
}

QByteArray Class1::GifToFile(qint16 id, const QString &Dest) const
{
    BytesGuard g;
    // The temporary UTF-8 text of Dest lives until the end of this statement, which covers the
    // call.
    const int status = m_instance->vtbl->GifToFile(m_instance, id, Dest.toUtf8().constData(), &g.bytes);
    if (status != VLRNTRES_OK)
        fail(status, Kind::Gif, id);
    // Copies the bytes before the guard frees them.
    return QByteArray(reinterpret_cast<const char *>(g.bytes.data), qsizetype(g.bytes.size));
}

bool Class1::registerServer(IRegistryStore &store, RegistryScope scope) const
{
    // The bridge stays on the stack during the call, as the table's context points to it.
    RegistryBridge bridge{store, scope};
    const VlrntResRegistry registry = bridge.registry();
    return m_register(&registry) == VLRNTRES_OK;
}

bool Class1::unregisterServer(IRegistryStore &store, RegistryScope scope) const
{
    RegistryBridge bridge{store, scope};
    const VlrntResRegistry registry = bridge.registry();
    return m_unregister(&registry) == VLRNTRES_OK;
}

Class1 &ResLib()
{
    // Kept for the whole run and never destroyed, so no order of exit can pull it away from a late caller.
    // A failed load throws and is tried again on the next call. A damaged file is never handed to the
    // loader: mapping a file cut short kills the process.
    static Class1 *const instance = [] {
        // This runs while a static is initialised, so threads that call at the same time wait and
        // share one instance.
        const QString file = ProgramFolder::file(Class1::fileName());
        if (!ProgramFolder::matchesManifest(Class1::fileName()))
            throw ResLibError(0,
                              QStringLiteral("Unable to load the resource library %1: the file is damaged").arg(file));
        return new Class1(file);
    }();
    return *instance;
}

} // namespace vl
