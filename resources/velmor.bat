#!/bin/sh
# velmor.bat - empties the user's trash.
#
# Velmora runs this file when the user asks it to empty the trash. Despite the
# name (kept for the program's sake) it is a POSIX shell script.
#
# What it empties, following the freedesktop.org Trash specification:
#   - the home trash, ${XDG_DATA_HOME:-$HOME/.local/share}/Trash;
#   - on every mounted volume, the user's own trash folders $topdir/.Trash-$uid
#     and $topdir/.Trash/$uid.
# In each trash it removes everything inside files/, info/ and expunged/ and the
# directorysizes cache; the trash folders themselves stay.
#
# Order: for each info/NAME.trashinfo, files/NAME goes first and its info only
# once the file is gone. A file that cannot be removed therefore keeps its info
# and stays visible in trash views (a file without info is lost to them). Then
# come the leftovers: files without info, and whatever else is in info/.
#
# Safety rules:
#   - symbolic links are removed as links and never followed, and a trash folder
#     (or one of its files/, info/, expunged/ folders) that is itself a symbolic
#     link is left alone;
#   - removal never crosses into another file system mounted inside a trash;
#   - a volume's .Trash-$uid is touched only when it is a real folder owned by
#     the user; .Trash/$uid only when .Trash is a real folder with its sticky bit
#     set (as the Trash specification demands) and $uid is the user's own;
#   - file names are never split or re-parsed, so blanks, newlines and leading
#     dashes in names are harmless.
#
# Environment:
#   VELMOR_MOUNTS  for tests only: a file in the format of /proc/self/mounts
#                  read instead of it, so that a test can name its own volumes.
#
# Exit status: 0 when everything found was removed (also when there is no trash
# at all), 1 when something could not be removed.

status=0

# Whether $1 names an entry; a symbolic link counts even when it leads nowhere.
present() {
    [ -e "$1" ] || [ -L "$1" ]
}

# Whether $1 is a folder and not a symbolic link to one.
real_folder() {
    [ -d "$1" ] && [ ! -L "$1" ]
}

# Removes the entry $1 (an absolute path) with everything in it. Fails when
# anything of it is left.
remove_entry() {
    if real_folder "$1"; then
        # Trashed folders may be write-protected (a read-only source tree, say);
        # give the user back the right to empty them. find visits a folder
        # before it reads it, so each is opened up before find descends.
        find "$1" -xdev -type d ! -perm -u=rwx -exec chmod u+rwx -- {} \; 2>/dev/null
    fi
    # find neither follows symbolic links nor, with -xdev, enters another file
    # system; -delete works bottom-up.
    find "$1" -xdev -delete
    ! present "$1"
}

# Runs "$2 ENTRY" for every entry of folder $1, hidden ones included. Does
# nothing when $1 is missing or is not a real folder.
for_each_entry() {
    real_folder "$1" || return 0
    for entry in "$1"/* "$1"/.[!.]* "$1"/..?*; do
        present "$entry" || continue
        "$2" "$entry"
    done
}

remove_or_fail() {
    remove_entry "$1" || status=1
}

# An info/ entry: for NAME.trashinfo its file goes first, the info only after.
# Other entries are leftovers.
remove_item() {
    name=${1##*/}
    case $name in
        .trashinfo|..trashinfo|...trashinfo) ;; # would name files/ or above
        *.trashinfo)
            file=$files/${name%.trashinfo}
            if present "$file" && ! remove_entry "$file"; then
                status=1
                return
            fi ;;
    esac
    remove_or_fail "$1"
}

# A files/ entry still there after the infos: one that has its info could not
# be removed (already counted) and stays with it; one without is removed.
remove_orphan() {
    present "$info/${1##*/}.trashinfo" || remove_or_fail "$1"
}

# Empties one trash folder $1 (the folder that holds files/ and info/).
empty_trash() {
    real_folder "$1" || return 0
    files=$1/files
    info=$1/info
    # A files/ that is a link or no folder is left alone, and so are the infos
    # that describe its contents.
    if real_folder "$files" || ! present "$files"; then
        for_each_entry "$info" remove_item
    fi
    for_each_entry "$files" remove_orphan
    for_each_entry "$1/expunged" remove_or_fail
    if [ -f "$1/directorysizes" ] && [ ! -L "$1/directorysizes" ]; then
        rm -f -- "$1/directorysizes" || status=1
    fi
}

# The home trash. XDG_DATA_HOME and HOME count only when they are absolute paths.
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *)
        case "${HOME:-}" in
            /*) data_home=$HOME/.local/share ;;
            *)  data_home= ;;
        esac ;;
esac
if [ -n "$data_home" ]; then
    empty_trash "$data_home/Trash"
fi

# The trash folders of the other mounted volumes.
uid=$(id -u) || exit 1
mounts=${VELMOR_MOUNTS:-/proc/self/mounts}
[ -r "$mounts" ] || exit "$status"

while read -r _device mount_point fs_type _rest; do
    # Pseudo and automounter file systems never hold a trash; looking into an
    # automount point would only mount it.
    case "$fs_type" in
        proc|sysfs|devtmpfs|devpts|cgroup|cgroup2|securityfs|debugfs|tracefs|\
        pstore|bpf|mqueue|hugetlbfs|configfs|fusectl|binfmt_misc|efivarfs|\
        rpc_pipefs|nsfs|autofs|selinuxfs|ramfs) continue ;;
    esac
    # The kernel writes blanks, tabs, newlines and backslashes in mount points
    # as three-digit octal escapes (\040); printf %b decodes them as \0040.
    # The trailing "x" keeps a decoded newline at the end of the name.
    escaped=$(printf '%s' "$mount_point" | sed 's/\\/\\0/g')
    top=$(printf '%bx' "$escaped")
    top=${top%x}
    case $top in
        /) top= ;;
        /*) ;;
        *) continue ;;
    esac

    own="$top/.Trash-$uid"
    if real_folder "$own" && [ -O "$own" ]; then
        empty_trash "$own"
    fi

    shared="$top/.Trash"
    if real_folder "$shared" && [ -k "$shared" ] &&
       real_folder "$shared/$uid" && [ -O "$shared/$uid" ]; then
        empty_trash "$shared/$uid"
    fi
done < "$mounts"

exit "$status"
