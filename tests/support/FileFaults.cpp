/*
 * Makes file faults real through Linux capabilities and a tmpfs mount. ObeyFilePermissions clears
 * the permission-override bits from the thread's effective capabilities and puts the saved
 * effective words back when destroyed. SmallDisk mounts a size-limited tmpfs on its temporary
 * folder and detaches it at the end. When a call is refused, each leaves the system as it was.
 */
#include "tests/support/FileFaults.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities that let root pass over the permission bits.
constexpr unsigned kOverrideMask =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(__user_cap_data_struct data[2], bool set)
{
    // Version 3 takes two data words (capabilities 0–31 and 32–63); pid 0 means the calling
    // thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

ObeyFilePermissions::ObeyFilePermissions()
{
    __user_cap_data_struct data[2] = {};
    // If none of the three bits is effective there is nothing to drop: m_dropped stays false and
    // the destructor does nothing.
    if (!capabilities(data, false) || !(data[0].effective & kOverrideMask))
        return;
    m_saved[0] = data[0].effective;
    m_saved[1] = data[1].effective;
    // All three capabilities are below 32, so only the first word changes.
    data[0].effective &= ~kOverrideMask;
    m_dropped = capabilities(data, true);
}

ObeyFilePermissions::~ObeyFilePermissions()
{
    if (!m_dropped)
        return;
    // Read again so the permitted and inheritable sets are written back as they now are; only the
    // effective words are replaced.
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    data[0].effective = m_saved[0];
    data[1].effective = m_saved[1];
    capabilities(data, true);
}

SmallDisk::SmallDisk(int kilobytes)
{
    if (!m_dir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    // Without the right to mount this returns nonzero, leaving m_mounted false and isValid()
    // false.
    m_mounted = ::mount("lawyer-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}
