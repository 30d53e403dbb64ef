"""Il filtro seccomp della gabbia: le chiamate di sistema che un programma
degli esercizi (o il compilatore) non usa mai e che portano fuori dalla gabbia
si rifiutano con un errore. Si parte da quello di Flatpak: il portachiavi del
kernel, i namespace, i mount, ptrace, perf, il registro del kernel, la NUMA,
TIOCSTI e TIOCLINUX; in piu' nessun socket (la rete non c'e', e un socket
Unix e' una porta verso fuori).

Lo costruisce libseccomp (python3-seccomp) e bubblewrap lo carica (--seccomp)
subito prima di avviare il comando. Se l'interprete che fa girare la verifica
non ha il modulo (un python3 di pyenv), il filtro lo fa quello del sistema:
`python3 filtro.py` scrive il programma BPF sullo standard output.
"""

import errno
import os
import sys

# Rifiutate con EPERM, come in Flatpak.
RIFIUTATE = [
    # il portachiavi del kernel: le chiavi di chi verifica, o di un altro studente
    "add_key", "keyctl", "request_key",
    # namespace e mount: uscire dalla gabbia o rifarsene una
    "unshare", "setns", "mount", "umount2", "pivot_root", "chroot",
    "open_tree", "move_mount", "fsopen", "fsconfig", "fsmount", "fspick", "mount_setattr",
    # guardare dentro altri processi, o il kernel
    "ptrace", "process_vm_readv", "process_vm_writev", "perf_event_open", "syslog", "kcmp",
    "bpf", "userfaultfd", "lookup_dcookie", "name_to_handle_at", "open_by_handle_at",
    # amministrazione
    "acct", "quotactl", "uselib", "vhangup",
    # la memoria delle altre CPU (NUMA)
    "mbind", "move_pages", "migrate_pages", "set_mempolicy", "get_mempolicy", "set_mempolicy_home_node",
]

# clone con un namespace nuovo (CLONE_NEWNS, NEWCGROUP, NEWUTS, NEWIPC, NEWUSER, NEWPID, NEWNET).
NAMESPACE = [0x00020000, 0x02000000, 0x04000000, 0x08000000, 0x10000000, 0x20000000, 0x40000000]
TIOCSTI, TIOCLINUX = 0x5412, 0x541C


def costruisci():
    """Il filtro come programma BPF (byte), da libseccomp."""
    import seccomp
    f = seccomp.SyscallFilter(defaction=seccomp.ALLOW)

    def regola(azione, chiamata, *argomenti):
        try:
            f.add_rule(azione, chiamata, *argomenti)
        except (RuntimeError, ValueError):
            pass  # una chiamata che questo libseccomp non conosce: qui non c'e'
    for nome in RIFIUTATE:
        regola(seccomp.ERRNO(errno.EPERM), nome)
    # i flag di clone3 stanno in una struttura che il filtro non vede: ENOSYS, e
    # la libreria C torna a clone, che il filtro guarda
    regola(seccomp.ERRNO(errno.ENOSYS), "clone3")
    for flag in NAMESPACE:
        regola(seccomp.ERRNO(errno.EPERM), "clone", seccomp.Arg(0, seccomp.MASKED_EQ, flag, flag))
    for richiesta in (TIOCSTI, TIOCLINUX):
        regola(seccomp.ERRNO(errno.EPERM), "ioctl", seccomp.Arg(1, seccomp.MASKED_EQ, 0xFFFFFFFF, richiesta))
    regola(seccomp.ERRNO(errno.EINVAL), "personality", seccomp.Arg(0, seccomp.NE, 0))
    regola(seccomp.ERRNO(errno.EAFNOSUPPORT), "socket")
    r, w = os.pipe()
    try:
        with os.fdopen(w, "wb") as scritto:
            f.export_bpf(scritto)
        parti = []
        while True:
            pezzo = os.read(r, 1 << 16)
            if not pezzo:
                break
            parti.append(pezzo)
        return b"".join(parti)
    finally:
        os.close(r)


_bpf = None


def bpf():
    """Il programma BPF del filtro (costruito una volta). Solleva RuntimeError
    se qui libseccomp non c'e'."""
    global _bpf
    if _bpf is None:
        try:
            _bpf = costruisci()
        except ImportError:
            sistema = "/usr/bin/python3"
            if not os.path.exists(sistema) or os.path.realpath(sys.executable) == os.path.realpath(sistema):
                raise RuntimeError("manca libseccomp per Python (pacchetto python3-seccomp)") from None
            import subprocess
            r = subprocess.run([sistema, "-I", os.path.abspath(__file__)], capture_output=True, timeout=60)
            if r.returncode != 0 or not r.stdout:
                raise RuntimeError("manca libseccomp per Python (pacchetto python3-seccomp)") from None
            _bpf = r.stdout
    return _bpf


if __name__ == "__main__":
    sys.stdout.buffer.write(costruisci())
