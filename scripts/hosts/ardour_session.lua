-- One step of the Ardour trial, chosen by HOSTS_STEP (see scripts/try-in-hosts.sh):
--   build       makes a session with one stereo track carrying "Hosts Raw Player"
--               (a known input) followed by the plug-in, and saves it;
--   dry         loads it and exports the master bus with the plug-in deactivated;
--   progN       loads it, selects factory program N and exports;
--   last-gain1  loads it, selects program HOSTS_LAST, writes Gain1 = 0.9, exports
--               and saves, so that ardour7-export can reload that state.
-- Every export has a process of its own: Ardour's export code crashes now and then
-- (with no plug-in on the track too), and then only that step needs running again.
-- HOSTS_FORMAT picks the plug-in: LXVST (the default) or LV2.
local step = os.getenv ("HOSTS_STEP") or "build"
local format = os.getenv ("HOSTS_FORMAT") or "LXVST"
local lv2_uri = "urn:brisemont:quorvane"
local session_dir = os.getenv ("HOSTS_SESSION") or "/tmp/hosts-session"
local out_dir = os.getenv ("HOSTS_OUT") or "/tmp/hosts-out"
local frames = tonumber (os.getenv ("HOSTS_FRAMES") or "48000")
local last = tonumber (os.getenv ("HOSTS_LAST") or "8")
local tail = 4800
local plugin_name = os.getenv ("HOSTS_PLUGIN_NAME") or "Quorvane"

local function fail (msg) print ("FAIL " .. msg) os.exit (1) end

AudioEngine:set_backend ("None (Dummy)", "", "")
if AudioEngine:start (false) ~= 0 then fail ("engine did not start") end

local proc
if step == "build" then
	Session = create_session (session_dir, "hosts", 48000)
	if not Session then fail ("no session") end
	local track = Session:new_audio_track (2, 2, nil, 1, "Quorvane track", -1, ARDOUR.TrackMode.Normal, true):front ()
	local player = ARDOUR.LuaAPI.new_luaproc (Session, "Hosts Raw Player")
	if player:isnil () then fail ("Hosts Raw Player not found") end
	local wanted = format == "LV2" and lv2_uri or plugin_name
	proc = ARDOUR.LuaAPI.new_plugin (Session, wanted, ARDOUR.PluginType[format], "")
	if proc:isnil () then fail ("Ardour did not discover " .. wanted .. " (scan cache?)") end
	track:add_processor_by_index (player, 0, nil, true)
	track:add_processor_by_index (proc, 1, nil, true)
else
	Session = load_session (session_dir, "hosts")
	if not Session then fail ("the saved session did not load") end
	local track = Session:route_by_name ("Quorvane track")
	if track:isnil () then fail ("no track in the saved session") end
	proc = track:nth_plugin (1)
	if proc:isnil () or proc:to_insert ():isnil () then fail ("no plug-in after the player on the saved track") end
end
local plugin = proc:to_insert ():plugin (0)

local function export (name)
	-- let idle cycles run first, so a program change's muted samples are over
	ARDOUR.LuaAPI.wait_for_process_callback (20, 4000)
	local e = Session:simple_export ()
	e:set_preset ("6b1c1d52-5e0e-4c7e-9a43-3c1e2f0a9b11")
	e:set_folder (out_dir)
	e:set_range (0, frames + tail)
	local ok = e:check_outputs () and e:run_export ()
	os.rename (out_dir .. "/export.wav", out_dir .. "/" .. name .. ".wav")
	print (string.format ("EXPORT %s %s", name, tostring (ok)))
end

local function select_program (n)
	local uri = format == "LV2" and string.format ("%s#program-%d", lv2_uri, n)
		or string.format ("VST:%s:%04d", plugin:unique_id (), n)
	local preset = plugin:preset_by_uri (uri)
	if not preset then fail ("no preset " .. uri) end
	print (string.format ("LOAD %s %q %s", uri, preset.label, tostring (plugin:load_preset (preset))))
	local row = {}
	for i = 0, plugin:parameter_count () - 1 do
		row[#row + 1] = string.format ("%.4f", ARDOUR.LuaAPI.get_processor_param (proc, i, true))
	end
	print ("VALUES " .. table.concat (row, " "))
end

local program = tonumber (string.match (step, "^prog(%d+)$"))
if step == "build" then
	print (string.format ("PLUGIN name=%q maker=%q uid=%s params=%d", plugin:name (), plugin:maker (), plugin:unique_id (), plugin:parameter_count ()))
	for i = 0, plugin:parameter_count () - 1 do
		local _, t = plugin:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
		local d = t[2]
		print (string.format ("PARAM %2d %-9s lower=%g upper=%g toggled=%s step=%g value=%.6f", i, plugin:parameter_label (i),
			d.lower, d.upper, tostring (d.toggled), d.step, ARDOUR.LuaAPI.get_processor_param (proc, i, true)))
	end
	for p in plugin:get_info ():get_presets (false):iter () do
		print (string.format ("PRESET %q %s", p.label, p.uri))
	end
elseif step == "dry" then
	proc:deactivate ()
	export ("dry")
elseif program then
	select_program (program)
	export (step)
elseif step == "last-gain1" then
	-- a parameter write from the host, on top of the last program
	select_program (last)
	ARDOUR.LuaAPI.set_processor_param (proc, 15, 0.9)
	print (string.format ("SET Gain1 -> %.6f", ARDOUR.LuaAPI.get_processor_param (proc, 15, true)))
	export ("last-gain1")
else
	fail ("unknown step " .. step)
end

if step == "build" or step == "last-gain1" then
	-- the session range is added to the saved file afterwards (set_session_range.py):
	-- the bindings cannot make one in a session without regions
	Session:save_state ("", false, false, false, false, false)
	print ("SAVED " .. session_dir)
end
