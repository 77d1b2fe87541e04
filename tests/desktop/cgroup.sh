# A control group of the test's own for the program under test (sourced, not run): version 1 where
# the controller has a hierarchy of its own under /sys/fs/cgroup, else version 2. The caller sets
# `set -euo pipefail` and sources xsession.sh first.

# Makes a new group with controller $1 ("memory" or "pids") and sets cgroup_dir, cgroup_version
# and in_cgroup, a command that moves itself into the group and then runs the rest of its words:
# start_rowsmith "${in_cgroup[@]}" BINARY keeps the program's pid the one the command starts with.
# Exits with 77 (skipped) when no such group can be made here, as without root.
make_cgroup() {
    local controller=$1
    if [ -d "/sys/fs/cgroup/$controller" ] && [ ! -e /sys/fs/cgroup/cgroup.controllers ]; then
        cgroup_version=1
        cgroup_dir=/sys/fs/cgroup/$controller/rowsmith-test-$$
    elif grep -qw "$controller" /sys/fs/cgroup/cgroup.controllers 2>/dev/null; then
        cgroup_version=2
        cgroup_dir=/sys/fs/cgroup/rowsmith-test-$$
    else
        echo "SKIP: no $controller control group hierarchy under /sys/fs/cgroup" >&2
        exit 77
    fi
    if ! mkdir "$cgroup_dir" 2>/dev/null; then
        echo "SKIP: cannot create a $controller control group (needs root): $cgroup_dir" >&2
        exit 77
    fi
    if [ "$cgroup_version" = 2 ] && [ ! -e "$cgroup_dir/$controller.max" ]; then
        rmdir "$cgroup_dir"
        echo "SKIP: the $controller controller is not enabled for new groups here" >&2
        exit 77
    fi
    in_cgroup=(sh -c 'echo $$ >"$0/cgroup.procs" && exec "$@"' "$cgroup_dir")
}

# Writes $2 into the group's file $1, which must take it.
set_cgroup() {
    echo "$2" >"$cgroup_dir/$1" || fail "cannot write $2 into $cgroup_dir/$1"
}

# Removes the group once the program in it has ended.
remove_cgroup() {
    for _ in $(seq 50); do
        rmdir "$cgroup_dir" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "warning: could not remove $cgroup_dir" >&2
}
