# Starts the Orca screen reader with its debug log written line by line, so
# that a test can read what Orca says while it runs. Orca's own launcher opens
# its debug file fully buffered (nothing is on disk until it stops), and its
# --replace option kills every other Orca of the user by name; this launcher
# does neither. Usage: orca_logged.py <debug file>

import sys


def main():
    log_path = sys.argv[1]
    sys.argv = ["orca"]
    from orca import debug
    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8")

    from orca import orca
    manager = orca.getSettingsManager()
    if not manager:
        print("Orca : pas de gestionnaire de réglages", file=sys.stderr)
        return 1
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
