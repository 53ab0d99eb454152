#!/bin/sh
# velmor.bat - empties the user's trash.
#
# Velmora runs this file when the user asks it to empty the trash. Despite the
# name (kept for the program's sake) it is a POSIX shell script.
#
# What it empties, following the freedesktop.org Trash specification:
#   - the home trash, ${XDG_DATA_HOME:-$HOME/.local/share}/Trash;
#   - on every mounted volume listed in /proc/self/mounts, the user's own trash
#     folders $topdir/.Trash-$uid and $topdir/.Trash/$uid.
# In each trash it removes everything inside files/, info/ and expunged/ and the
# directorysizes cache; the trash folders themselves stay.
#
# Safety rules:
#   - symbolic links are removed as links and never followed, and a trash folder
#     (or one of its files/, info/, expunged/ folders) that is itself a symbolic
#     link is left alone;
#   - removal never crosses into another file system mounted inside a trash;
#   - a volume's trash is touched only when it is a real folder owned by the
#     user, and .Trash only when it has its sticky bit set (as the Trash
#     specification demands);
#   - file names are never split or re-parsed, so blanks, newlines and leading
#     dashes in names are harmless.
#
# Exit status: 0 when everything found was removed (also when there is no trash
# at all), 1 when something could not be removed.

status=0

# Removes everything inside folder $1 (not $1 itself). Does nothing when $1 is
# missing, is not a folder, or is a symbolic link.
empty_folder() {
    [ -d "$1" ] && [ ! -L "$1" ] || return 0
    # Trashed folders may be write-protected (a read-only source tree, say);
    # give the user back the right to empty them. Each folder is opened up
    # before find descends into it.
    find "$1" -xdev -mindepth 1 -type d ! -perm -u=rwx \
        -exec chmod u+rwx -- {} \; 2>/dev/null
    # -delete works bottom-up through open folders, without following links;
    # -xdev keeps it on the file system of the trash.
    find "$1" -xdev -mindepth 1 -delete || status=1
}

# Empties one trash folder $1 (the folder that holds files/ and info/).
empty_trash() {
    [ -d "$1" ] && [ ! -L "$1" ] || return 0
    empty_folder "$1/files"
    empty_folder "$1/info"
    empty_folder "$1/expunged"
    if [ -f "$1/directorysizes" ] && [ ! -L "$1/directorysizes" ]; then
        rm -f -- "$1/directorysizes" || status=1
    fi
}

# The home trash. XDG_DATA_HOME counts only when it is an absolute path.
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *)  data_home=${HOME:+$HOME/.local/share} ;;
esac
if [ -n "$data_home" ]; then
    empty_trash "$data_home/Trash"
fi

# The trash folders of the other mounted volumes.
uid=$(id -u) || exit "$status"
mounts=/proc/self/mounts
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
    [ "$top" = / ] && top=

    own="$top/.Trash-$uid"
    if [ -d "$own" ] && [ ! -L "$own" ] && [ -O "$own" ]; then
        empty_trash "$own"
    fi

    shared="$top/.Trash"
    if [ -d "$shared" ] && [ ! -L "$shared" ] && [ -k "$shared" ] &&
       [ -d "$shared/$uid" ] && [ ! -L "$shared/$uid" ] && [ -O "$shared/$uid" ]; then
        empty_trash "$shared/$uid"
    fi
done < "$mounts"

exit "$status"
