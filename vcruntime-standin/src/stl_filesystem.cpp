// The parts of std::filesystem that Visual C++'s msvcp140.dll provides and Wine's lacks, on the
// Win32 calls they stand for.
#include <windows.h>
#include <winioctl.h>

#include <xfilesystem_abi.h>

// Implements the __std_fs_ functions behind std::filesystem, each as a thin layer over Win32 that
// reports failure as a __std_win_error holding the GetLastError code. Most are independent of one
// another; the exceptions are the handle functions, where an open gives the caller a handle to
// pass on and finally to close. Search handles and file handles have separate close functions and
// must not be swapped. The assertion guards the directory iteration, which hands
// __std_fs_find_data to Win32 as if it were WIN32_FIND_DATAW.
static_assert(sizeof(__std_fs_find_data) == sizeof(WIN32_FIND_DATAW));

namespace {

// Must run straight after the failing call, since a later Win32 call, even a clean-up one, may
// replace the thread's error code.
__std_win_error lastError() {
    return static_cast<__std_win_error>(GetLastError());
}

// True on any shared bit rather than on all of them, so wanted should be a single flag.
bool includes(__std_fs_stats_flags flags, __std_fs_stats_flags wanted) {
    return (static_cast<unsigned long>(flags) & static_cast<unsigned long>(wanted)) != 0;
}

// Gives FILETIME's own count, 100-nanosecond steps since 1601. The halves are joined unsigned and
// only then made signed: high 1 and low 5 give 4294967301.
long long timeOf(const FILETIME& time) {
    return static_cast<long long>(static_cast<unsigned long long>(time.dwHighDateTime) << 32 |
                                  time.dwLowDateTime);
}

// The high half is widened first, because shifting a 32-bit DWORD by 32 is undefined. High 1 and
// low 0 give 4294967296 bytes.
unsigned long long sizeOf(DWORD high, DWORD low) {
    return static_cast<unsigned long long>(high) << 32 | low;
}

// Whatever GetFileInformationByHandle tells of the file itself, or of the link when not following.
__std_win_error statsByHandle(const wchar_t* path, bool follow, __std_fs_stats* stats) {
    // Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW cannot open a directory;
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link instead of its target.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Asks for attributes only and shares everything, so that a file in use elsewhere can usually
    // still be queried.
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastError();
    BY_HANDLE_FILE_INFORMATION information;
    const bool read = GetFileInformationByHandle(file, &information) != 0;
    // Read before CloseHandle, which could change the error code. The handle is closed on both
    // outcomes, and stats is written only after a successful query.
    const __std_win_error error = read ? __std_win_error::_Success : lastError();
    CloseHandle(file);
    if (!read) return error;
    stats->_Attributes = static_cast<__std_fs_file_attr>(information.dwFileAttributes);
    stats->_File_size = sizeOf(information.nFileSizeHigh, information.nFileSizeLow);
    stats->_Last_write_time = timeOf(information.ftLastWriteTime);
    stats->_Link_count = information.nNumberOfLinks;
    return __std_win_error::_Success;
}

}  // namespace

extern "C" {

// Each ANSI code page other than UTF-8 is reported as _Acp; the conversions below pass the enum's
// value to Win32 as the code page number.
__std_code_page __stdcall __std_fs_code_page() noexcept {
    return GetACP() == CP_UTF8 ? __std_code_page::_Utf8 : __std_code_page::_Acp;
}

__std_fs_convert_result __stdcall __std_fs_convert_narrow_to_wide(__std_code_page codePage,
                                                                  const char* input,
                                                                  int inputLength, wchar_t* output,
                                                                  int outputLength) noexcept {
    // Win32 rejects an input length of 0 as an invalid parameter, so empty input is answered here
    // as a success of length 0.
    if (inputLength == 0) return {0, __std_win_error::_Success};
    // An outputLength of 0 writes nothing and returns the length needed, so a caller can measure
    // first and convert in a second call. MB_ERR_INVALID_CHARS makes malformed input fail instead
    // of being silently altered.
    const int length = MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, input,
                                           inputLength, output, outputLength);
    return {length, length == 0 ? lastError() : __std_win_error::_Success};
}

__std_fs_convert_result __stdcall __std_fs_convert_wide_to_narrow(__std_code_page codePage,
                                                                  const wchar_t* input,
                                                                  int inputLength, char* output,
                                                                  int outputLength) noexcept {
    if (inputLength == 0) return {0, __std_win_error::_Success};
    // Loss is detected in two ways, because WideCharToMultiByte does not accept the replaced
    // pointer for UTF-8. There WC_ERR_INVALID_CHARS makes a lone surrogate fail the call; for
    // other code pages replaced is set, and WC_NO_BEST_FIT_CHARS keeps a look-alike letter from
    // passing as an exact match.
    const bool utf8 = codePage == __std_code_page::_Utf8;
    BOOL replaced = FALSE;
    const int length = WideCharToMultiByte(
        static_cast<UINT>(codePage), utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, input,
        inputLength, output, outputLength, nullptr, utf8 ? nullptr : &replaced);
    if (length == 0) return {0, lastError()};
    // A character the code page cannot hold is an error, not a question mark.
    if (replaced) return {0, static_cast<__std_win_error>(ERROR_NO_UNICODE_TRANSLATION)};
    return {length, __std_win_error::_Success};
}

// For texts shown to people, such as a filesystem_error's: what the code page cannot hold becomes
// its default character.
__std_fs_convert_result __stdcall __std_fs_convert_wide_to_narrow_replace_chars(
    __std_code_page codePage, const wchar_t* input, int inputLength, char* output,
    int outputLength) noexcept {
    if (inputLength == 0) return {0, __std_win_error::_Success};
    // Neither WC_ERR_INVALID_CHARS nor a replaced pointer is passed, so a lossy conversion still
    // counts as success.
    const int length = WideCharToMultiByte(
        static_cast<UINT>(codePage), codePage == __std_code_page::_Utf8 ? 0 : WC_NO_BEST_FIT_CHARS,
        input, inputLength, output, outputLength, nullptr, nullptr);
    return {length, length == 0 ? lastError() : __std_win_error::_Success};
}

// Asks by path first and opens the file only when that cannot answer. Attributes, size and time
// are filled in whatever the flags ask for, and the caller's attribute hint is ignored.
__std_win_error __stdcall __std_fs_get_stats(const wchar_t* path, __std_fs_stats* stats,
                                             __std_fs_stats_flags flags,
                                             __std_fs_file_attr) noexcept {
    using Flag = __std_fs_stats_flags;
    const bool follow = includes(flags, Flag::_Follow_symlinks);
    WIN32_FILE_ATTRIBUTE_DATA data;
    // This describes a link itself, not its target, so a dangling link passes here and fails only
    // in statsByHandle when it is to be followed.
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return lastError();
    const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A handle is needed to see through a link, or to learn the link count, which the query by
    // path does not return.
    if ((link && follow) || includes(flags, Flag::_Link_count)) {
        const __std_win_error error = statsByHandle(path, follow, stats);
        if (error != __std_win_error::_Success) return error;
    } else {
        stats->_Attributes = static_cast<__std_fs_file_attr>(data.dwFileAttributes);
        stats->_File_size = sizeOf(data.nFileSizeHigh, data.nFileSizeLow);
        stats->_Last_write_time = timeOf(data.ftLastWriteTime);
        // Only fills the field: this branch runs when _Link_count was not requested, so _Available
        // will not list it.
        stats->_Link_count = 1;
    }
    // Stays _None for an ordinary file, a followed link, or a link whose tag was not requested.
    stats->_Reparse_point_tag = __std_fs_reparse_tag::_None;
    if (link && !follow && includes(flags, Flag::_Reparse_tag)) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(path, &found);
        if (search == INVALID_HANDLE_VALUE) return lastError();
        FindClose(search);
        // For an entry with the reparse point attribute, Windows puts the tag in dwReserved0.
        stats->_Reparse_point_tag = static_cast<__std_fs_reparse_tag>(found.dwReserved0);
    }
    // Echoes the request as answered, less _Follow_symlinks, which says how to look and is not a
    // piece of information.
    stats->_Available = static_cast<Flag>(static_cast<unsigned long>(flags) &
                                          ~static_cast<unsigned long>(Flag::_Follow_symlinks));
    return __std_win_error::_Success;
}

// A directory that is there already counts as success, not as created; any other file there is
// an error.
__std_fs_create_directory_result __stdcall __std_fs_create_directory(
    const wchar_t* directory) noexcept {
    if (CreateDirectoryW(directory, nullptr)) return {true, __std_win_error::_Success};
    const __std_win_error error = lastError();
    if (error != __std_win_error::_Already_exists) return {false, error};
    // CreateDirectoryW gives the same error whether a file or a directory holds the name, so the
    // attributes decide. If they cannot be read, the first error is returned.
    const DWORD attributes = GetFileAttributesW(directory);
    const bool isDirectory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return {false, isDirectory ? __std_win_error::_Success : error};
}

// A file or an empty directory, read-only ones included; nothing there is no error.
__std_fs_remove_result __stdcall __std_fs_remove(const wchar_t* target) noexcept {
    // These are a link's own attributes, so a link is removed as a file or directory link and its
    // target is left alone.
    const DWORD attributes = GetFileAttributesW(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const __std_win_error error = lastError();
        return {false, __std_is_file_not_found(error) ? __std_win_error::_Success : error};
    }
    const bool isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    auto removeIt = [&] { return isDirectory ? RemoveDirectoryW(target) : DeleteFileW(target); };
    if (removeIt()) return {true, __std_win_error::_Success};
    __std_win_error error = lastError();
    // Windows refuses to delete a read-only file with access denied, so the attribute is cleared
    // and the removal tried once more. If clearing fails, the first error stands.
    if (error == __std_win_error::_Access_denied && (attributes & FILE_ATTRIBUTE_READONLY) &&
        SetFileAttributesW(target, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
        if (removeIt()) return {true, __std_win_error::_Success};
        error = lastError();
        // Puts the attribute back, so that a failed removal leaves the target as it was. The error
        // was saved before this call could replace it.
        SetFileAttributesW(target, attributes);
    }
    return {false, error};
}

// GetFullPathNameW's answer as it stands: the length written, or the size needed (with its zero)
// when the buffer is too small, or 0 and the error.
__std_ulong_and_error __stdcall __std_fs_get_full_path_name(const wchar_t* source,
                                                            unsigned long targetSize,
                                                            wchar_t* target) noexcept {
    // A success code alone does not mean target was filled; the caller must compare the length
    // with targetSize. With room for 10, a path of 9 characters returns 9, while one of 10 returns
    // 11 and has to be asked for again.
    const DWORD length = GetFullPathNameW(source, targetSize, target, nullptr);
    return {length, length == 0 ? lastError() : __std_win_error::_Success};
}

// The system's folder for temporary files; _Max when that is not a directory.
__std_ulong_and_error __stdcall __std_fs_get_temp_path(wchar_t* target) noexcept {
    // GetTempPathW does not check that the folder exists, hence the attribute query after it.
    const DWORD length = GetTempPathW(static_cast<DWORD>(__std_fs_temp_path_max), target);
    if (length == 0) return {0, lastError()};
    const DWORD attributes = GetFileAttributesW(target);
    // The length is kept beside the error here and below, so callers must test the error and not
    // the length.
    if (attributes == INVALID_FILE_ATTRIBUTES) return {length, lastError()};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {length, __std_win_error::_Max};
    return {length, __std_win_error::_Success};
}

// The iteration's records are WIN32_FIND_DATAW, field by field.
__std_win_error __stdcall __std_fs_directory_iterator_open(const wchar_t* pattern,
                                                           __std_fs_dir_handle* handle,
                                                           __std_fs_find_data* results) noexcept {
    // Ends the search the handle already holds, so on entry it must be _Invalid or an open search,
    // not an uninitialized value.
    __std_fs_directory_iterator_close(*handle);
    // The first entry is in results on return, so the caller must use it before advancing.
    // FindExInfoBasic leaves out the short 8.3 name.
    HANDLE search =
        FindFirstFileExW(pattern, FindExInfoBasic, results, FindExSearchNameMatch, nullptr, 0);
    // The previous search is closed by now, so the handle becomes _Invalid; left as it was, it
    // would be closed a second time later.
    if (search == INVALID_HANDLE_VALUE) {
        *handle = __std_fs_dir_handle::_Invalid;
        return lastError();
    }
    *handle = static_cast<__std_fs_dir_handle>(reinterpret_cast<intptr_t>(search));
    return __std_win_error::_Success;
}

// The end of the listing arrives as an error as well, ERROR_NO_MORE_FILES, which the caller must
// tell from a real failure. The handle stays open in both cases.
__std_win_error __stdcall __std_fs_directory_iterator_advance(
    __std_fs_dir_handle handle, __std_fs_find_data* results) noexcept {
    HANDLE search = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
    return FindNextFileW(search, reinterpret_cast<WIN32_FIND_DATAW*>(results))
               ? __std_win_error::_Success
               : lastError();
}

// Ignoring _Invalid lets the open function call this on a handle that holds no search yet. A
// search handle needs FindClose, not CloseHandle.
void __stdcall __std_fs_directory_iterator_close(__std_fs_dir_handle handle) noexcept {
    if (handle != __std_fs_dir_handle::_Invalid)
        FindClose(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)));
}

// Opens only what exists. Whether a directory or a link itself can be opened depends on the
// caller's flags, which are passed on unchanged.
__std_win_error __stdcall __std_fs_open_handle(__std_fs_file_handle* handle,
                                               const wchar_t* fileName,
                                               __std_access_rights desiredAccess,
                                               __std_fs_file_flags flags) noexcept {
    HANDLE file = CreateFileW(fileName, static_cast<DWORD>(desiredAccess),
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, static_cast<DWORD>(flags), nullptr);
    *handle = static_cast<__std_fs_file_handle>(reinterpret_cast<intptr_t>(file));
    // The handle is stored even on failure, and that store makes no Win32 call, so the code read
    // here is still CreateFileW's.
    return file == INVALID_HANDLE_VALUE ? lastError() : __std_win_error::_Success;
}

void __stdcall __std_fs_close_handle(__std_fs_file_handle handle) noexcept {
    if (handle != __std_fs_file_handle::_Invalid)
        CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)));
}

// The handle must have been opened on the link itself, with FILE_FLAG_OPEN_REPARSE_POINT, for its
// reparse data to be readable.
__std_win_error __stdcall __std_fs_read_reparse_data_buffer(__std_fs_file_handle handle,
                                                            void* buffer,
                                                            unsigned long bufferSize) noexcept {
    // DeviceIoControl requires a place for the byte count when no OVERLAPPED is given; the count
    // itself is not used.
    DWORD written = 0;
    if (DeviceIoControl(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)),
                        FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, bufferSize, &written, nullptr))
        return __std_win_error::_Success;
    return lastError();
}

// The name a symbolic link or a junction points to: its print name when it has one, else its
// substitute name.
__std_win_error __stdcall __std_fs_read_name_from_reparse_data_buffer(
    __std_fs_reparse_data_buffer* buffer, wchar_t** offset, unsigned short* length) noexcept {
    // Generic because the two link records are separate types with like-named fields. Their
    // offsets and lengths are in bytes: offset 8 and length 10 give &_Path_buffer[4] and 5
    // characters. The result points into the caller's buffer, so it lasts no longer than that, and
    // it must be read by length, not up to a zero.
    auto pick = [&](auto& names) {
        const bool printed = names._Print_name_length != 0;
        const unsigned short start =
            printed ? names._Print_name_offset : names._Substitute_name_offset;
        *offset = &names._Path_buffer[start / sizeof(wchar_t)];
        *length = static_cast<unsigned short>(
            (printed ? names._Print_name_length : names._Substitute_name_length) / sizeof(wchar_t));
    };
    if (buffer->_Reparse_tag == IO_REPARSE_TAG_SYMLINK) {
        pick(buffer->_Symbolic_link_reparse_buffer);
    } else if (buffer->_Reparse_tag == IO_REPARSE_TAG_MOUNT_POINT) {
        pick(buffer->_Mount_point_reparse_buffer);
    } else {
        // For other tags, offset and length are left unwritten.
        return __std_win_error::_Reparse_tag_invalid;
    }
    return __std_win_error::_Success;
}

// Only the read-only attribute stands for permissions on Windows. The attribute is changed on the
// path as given; a link's own attribute is the one Windows keeps.
__std_win_error __stdcall __std_fs_change_permissions(const wchar_t* path, bool,
                                                      bool readOnly) noexcept {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    // Changes one bit and keeps the rest: 0x21 with readOnly false becomes 0x20.
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                  : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    // Attributes that are already as wanted are not written, so the call succeeds even where the
    // caller may not change them.
    if (wanted == attributes || SetFileAttributesW(path, wanted)) return __std_win_error::_Success;
    return lastError();
}

// GetCurrentDirectoryW's answer as it stands: the length written, or the size needed (with its
// zero) when the buffer is too small.
__std_ulong_and_error __stdcall __std_fs_get_current_path(unsigned long targetSize,
                                                          wchar_t* target) noexcept {
    // As with the full path name, a length above targetSize means that the path did not fit and
    // the call must be repeated with a larger buffer.
    const DWORD length = GetCurrentDirectoryW(targetSize, target);
    return {length, length == 0 ? lastError() : __std_win_error::_Success};
}

// The current directory belongs to the whole process, so this changes how relative paths resolve
// on every thread.
__std_win_error __stdcall __std_fs_set_current_path(const wchar_t* target) noexcept {
    return SetCurrentDirectoryW(target) ? __std_win_error::_Success : lastError();
}

__std_win_error __stdcall __std_fs_create_symbolic_link(const wchar_t* symlinkFileName,
                                                        const wchar_t* targetFileName) noexcept {
    // Flags of 0 make a file link, not a directory link. The target need not exist.
    return CreateSymbolicLinkW(symlinkFileName, targetFileName, 0) ? __std_win_error::_Success
                                                                   : lastError();
}

// An existing target is an error unless the options say to skip it, overwrite it, or overwrite it
// when the source was written later.
__std_fs_copy_file_result __stdcall __std_fs_copy_file(const wchar_t* source, const wchar_t* target,
                                                       __std_fs_copy_options options) noexcept {
    WIN32_FILE_ATTRIBUTE_DATA existing;
    // When the target's attributes cannot be read, the rules are skipped and CopyFileW reports
    // whatever is wrong.
    if (GetFileAttributesExW(target, GetFileExInfoStandard, &existing)) {
        // The mask keeps just the options about existing targets. Overwriting has no test below:
        // it falls through to the copy.
        const auto existingRule = options & __std_fs_copy_options::_Existing_mask;
        if (existingRule == __std_fs_copy_options::_None)
            return {false, __std_win_error::_File_exists};
        if (existingRule == __std_fs_copy_options::_Skip_existing)
            return {false, __std_win_error::_Success};
        if (existingRule == __std_fs_copy_options::_Update_existing) {
            WIN32_FILE_ATTRIBUTE_DATA original;
            if (!GetFileAttributesExW(source, GetFileExInfoStandard, &original))
                return {false, lastError()};
            // Equal times count as up to date: with the target at 200, a source at 200 is skipped
            // and one at 201 is copied.
            if (timeOf(original.ftLastWriteTime) <= timeOf(existing.ftLastWriteTime))
                return {false, __std_win_error::_Success};
        }
    }
    // FALSE lets CopyFileW replace an existing target, which the rules above have allowed by this
    // point. The flag in the result says whether a copy was made, so a skipped file gives false
    // with _Success.
    if (CopyFileW(source, target, FALSE)) return {true, __std_win_error::_Success};
    return {false, lastError()};
}
}
