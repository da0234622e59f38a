ardour {
	["type"]    = "dsp",
	name        = "Hosts Raw Player",
	category    = "Utility",
	license     = "MIT",
	author      = "Quorvane host checks",
	description = [[Plays stereo little-endian float frames in step with the transport, so that a headless session has a known input without importing a region. The frames come in parts @RAW_PATH@.000, .001, ... (each small enough for the DSP interpreter's memory) with the frame count in @RAW_PATH@.frames; the path is filled in when the script is installed.]]
}

local raw_path = "@RAW_PATH@"
local frames = 0
local chan = {}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	local count = ARDOUR.LuaAPI.file_get_contents (raw_path .. ".frames")
	frames = math.tointeger (tonumber (count)) or 0
	if frames <= 0 then frames = 0 return end
	chan[1] = ARDOUR.DSP.DspShm (frames)
	chan[2] = ARDOUR.DSP.DspShm (frames)
	local l, r = chan[1]:to_float (0):array (), chan[2]:to_float (0):array ()
	local k, part = 1, 0
	while k <= frames do
		local name = string.format ("%s.%03d", raw_path, part)
		if not ARDOUR.LuaAPI.file_test (name, ARDOUR.LuaAPI.FileTest.Exists) then break end
		local data = ARDOUR.LuaAPI.file_get_contents (name)
		local pos = 1
		while pos + 7 <= #data and k <= frames do
			l[k], r[k], pos = string.unpack ("<ff", data, pos)
			k = k + 1
		end
		data = nil
		collectgarbage ()
		part = part + 1
	end
	frames = k - 1
end

function dsp_run (ins, outs, n_samples)
	local start = -1
	if Session:transport_rolling () then start = Session:transport_sample () end
	for c = 1, 2 do
		local o = outs[c]:array ()
		for i = 1, n_samples do o[i] = 0 end
		if start >= 0 and start < frames then
			local n = math.min (n_samples, frames - start)
			ARDOUR.DSP.copy_vector (outs[c], chan[c]:to_float (start), n)
		end
	end
end
