# A private desktop for the screen-reader tests: an X server (Xvfb), a light
# window manager (openbox: without one no window of the program becomes
# active, and a screen reader ignores windows that never do), a D-Bus session
# bus, the accessibility bus, a speech server that speaks into ALSA's null
# device, and the program itself on a prepared working folder. Everything is
# started in a process group of its own and stopped by that group's id; every
# wait has a deadline.

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(reason):
    print("IGNORÉ : " + reason)
    sys.exit(SKIP)


def fail(reason):
    print("ÉCHEC : " + reason)
    sys.exit(1)


def wait_for(condition, seconds, what):
    """Polls `condition` until it returns something true, for at most
    `seconds`; fails the test naming `what` otherwise."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.05)


def cp1252_lines(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


class DesktopSession:
    """Starts the desktop in `start()`, stops it in `stop()` (also on any
    exception when used with `with`)."""

    tools = ["Xvfb", "openbox", "dbus-daemon", "dbus-send", "xdotool", "xprop"]

    def __init__(self, program):
        self.program = program
        self.processes = []  # (name, Popen), started in this order
        self.root = tempfile.mkdtemp(prefix="motavia-sr-")
        self.home = os.path.join(self.root, "home")
        self.folder = os.path.join(self.root, "dossier")
        self.env = {}

    @classmethod
    def missing_tools(cls, extra=()):
        missing = [t for t in list(cls.tools) + list(extra) if not shutil.which(t)]
        if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
            missing.append("at-spi-bus-launcher (at-spi2-core)")
        return missing

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    # --- the pieces --------------------------------------------------------

    def _spawn(self, name, argv, **kwargs):
        log = open(os.path.join(self.root, name + ".log"), "wb")
        process = subprocess.Popen(argv, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True, **kwargs)
        log.close()
        self.processes.append((name, process))
        return process

    def _read_fd_line(self, fd, seconds, what):
        """The first line a child writes to the pipe `fd`, within `seconds`."""
        deadline = time.monotonic() + seconds
        data = b""
        os.set_blocking(fd, False)
        while b"\n" not in data:
            try:
                chunk = os.read(fd, 4096)
                if not chunk:
                    break
                data += chunk
            except BlockingIOError:
                pass
            if time.monotonic() > deadline:
                raise TimeoutError(what)
            time.sleep(0.02)
        os.close(fd)
        return data.decode().strip()

    def start(self):
        run = os.path.join(self.root, "run")
        config = os.path.join(self.home, ".config")
        for d in (self.home, run, config, self.folder):
            os.makedirs(d, mode=0o700, exist_ok=True)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": run,
            "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": "fr_FR.UTF-8" if self._has_french_locale() else "C.UTF-8",
            # Orca's and the toolkits' settings live in memory, not in a dconf database.
            "GSETTINGS_BACKEND": "memory",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        # Sound goes nowhere: the speech server plays into ALSA's null device.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")

        # The X server, on the first free display (it writes its number).
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        display = self._read_fd_line(read_end, 20, "Xvfb n'a pas donné de numéro d'écran")
        self.env["DISPLAY"] = ":" + display

        # The session bus.
        read_end, write_end = os.pipe()
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                             "--print-address=" + str(write_end)], pass_fds=(write_end,))
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_fd_line(read_end, 20, "pas de bus D-Bus")

        # The accessibility bus, started here so that nothing is left to
        # D-Bus activation (whose children would escape the process groups).
        self._spawn("atspi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"])
        wait_for(lambda: self._bus_name_owned("org.a11y.Bus"), 20, "le bus d'accessibilité ne démarre pas")

        self._spawn("openbox", ["openbox", "--sm-disable"])
        wait_for(self._window_manager_running, 20, "openbox ne démarre pas")

    def start_speech_server(self):
        """speech-dispatcher in the foreground, speaking through ALSA into
        the null device."""
        conf_dir = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(conf_dir, exist_ok=True)
        with open(os.path.join(conf_dir, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n'
                    'DefaultLanguage "fr"\n'
                    'LogLevel 2\n'
                    'LogDir "' + os.path.join(self.root, "speechd-log") + '"\n')
        self._spawn("speechd", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                "--config-dir", conf_dir])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        wait_for(lambda: os.path.exists(socket), 20, "speech-dispatcher ne démarre pas")

    def start_program(self, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        env["QT_QPA_PLATFORM"] = "xcb"
        log = open(os.path.join(self.root, "motavia.log"), "wb")
        process = subprocess.Popen([self.program, "--dossier", self.folder], env=env, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True, cwd=self.root)
        log.close()
        self.processes.append(("motavia", process))
        return process

    def keys(self, *keys):
        """Types keys into the active window, as the pupil would."""
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], env=self.env, check=True, timeout=20)

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True, timeout=20)

    def active_window_name(self):
        result = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode(errors="replace").strip() if result.returncode == 0 else ""

    def log_of(self, name):
        try:
            with open(os.path.join(self.root, name + ".log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    # --- helpers -------------------------------------------------------------

    def _has_french_locale(self):
        result = subprocess.run(["locale", "-a"], capture_output=True)
        return b"fr_FR.utf8" in result.stdout

    def _bus_name_owned(self, name):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                 "string:" + name], env=self.env, capture_output=True, timeout=10)
        return b"boolean true" in result.stdout

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, timeout=10)
        return b"window id" in result.stdout

    def prepare_folder(self, level, word_list_lines, klass="CM1", pupil="Ana"):
        """A working folder with one class, one pupil chosen by DEFAUT.txt,
        and the word list of `level`."""
        def write(name, data):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        write("CLASSES.txt", cp1252_lines([klass]))
        write("ELEVES" + klass + ".txt", cp1252_lines([pupil]))
        write("DEFAUT.txt", cp1252_lines([klass, pupil]))
        write("Fichier" + level + ".txt", cp1252_lines(word_list_lines))

    def stop(self):
        """Stops what was started, last first, each by its process group."""
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait(timeout=5)
            # What the group's other members (children of the child) left.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        self.processes = []
        if os.environ.get("MOTAVIA_KEEP_SCREEN_READER_LOGS"):
            print("journaux gardés dans " + self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)
